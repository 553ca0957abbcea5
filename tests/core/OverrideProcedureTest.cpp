// What both platforms judge of a file before it becomes an EDID override,
// and where the override it replaces is kept.

#include "procedures/OverrideProcedure.h"
#include "core/DataTestSupport.h"
#include "data/files/BackupFile.h"
#include "data/files/OverrideBackup.h"
#include "procedures/LoadProcedure.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Verdict = OverrideProcedure::Verdict;
using Reference = OverrideProcedure::Reference;

// OLD1234 stands for the monitor and NEW4321 for a file of another product; OSK1234 serves as the
// EEPROM in the cases built from stored blobs.
const Bytes oldProduct = TestBlocks::edid("OLD", 0x1234, "Monitor");
const Bytes newProduct = TestBlocks::edid("NEW", 0x4321, "Other");
const Bytes osk1234 = TestBlocks::edid("OSK", 0x1234, "Monitor");
// What a monitor without a working DDC channel answers.
const Bytes unreadable(128, 0xFF);

// eeprom and systemCopy are the monitor's two sources of its product, and force asks to override a
// refusal. verdict and reference are what check must return, reference naming the source the file
// was compared with.
struct CheckCase {
    std::string name;
    Bytes file;
    Bytes eeprom;
    Bytes systemCopy;
    bool force;
    Verdict verdict;
    Reference reference;
};

class OverrideCheckTest : public testing::TestWithParam<CheckCase> {};

// The file as the override commands take it: whole, as the file commands do.
DisplayData whole(const Bytes& bytes)
{
    const ScratchFolder folder("oskal-override-check");
    TestFiles::writeBytes(folder / "file.bin", bytes);
    return *LoadProcedure::loadWhole((folder / "file.bin").wstring());
}

TEST_P(OverrideCheckTest, JudgesTheWholeFileAgainstTheMonitor)
{
    const CheckCase& c = GetParam();
    // check compares the file with the EEPROM first and falls back on the system's copy only when
    // the EEPROM gives no product, as with all FF or no data.
    const OverrideProcedure::Check check =
        OverrideProcedure::check(whole(c.file), DisplayData(c.eeprom), DisplayData(c.systemCopy), c.force);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.reference, c.reference);
}

// Refusals of form stand even when forced: a DisplayID, a size not a multiple of 128, or too many
// blocks. A product mismatch and a missing reference give way to force. 100 bytes are not whole
// blocks. 257 blocks of 128 are one more than a base block and 255 extensions allow, while exactly
// 255 extensions pass.
INSTANTIATE_TEST_SUITE_P(
    Files, OverrideCheckTest,
    testing::Values(
        CheckCase{"SameProduct",
                  TestBlocks::edid("OLD", 0x1234, "Edited"),
                  oldProduct,
                  {},
                  false,
                  Verdict::accepted,
                  Reference::eeprom},
        // Loaded as write loads, the file lost its third block and was accepted.
        CheckCase{"EddcEdidOf384BytesWhole",
                  DataTestSupport::blob("edid-2ext-384.bin"),
                  osk1234,
                  {},
                  false,
                  Verdict::accepted,
                  Reference::eeprom},
        CheckCase{"DisplayIdEvenForced",
                  DataTestSupport::blob("displayid-v12-product-block.bin"),
                  oldProduct,
                  {},
                  true,
                  Verdict::displayId,
                  Reference::eeprom},
        CheckCase{"HalfABlockEvenForced",
                  Bytes(oldProduct.begin(), oldProduct.begin() + 100),
                  oldProduct,
                  {},
                  true,
                  Verdict::notWholeBlocks,
                  Reference::eeprom},
        CheckCase{"MoreBlocksThanAnEdidDeclaresEvenForced",
                  TestBlocks::pattern(257 * 128),
                  oldProduct,
                  {},
                  true,
                  Verdict::tooManyBlocks,
                  Reference::eeprom},
        CheckCase{"AsManyBlocksAsAnEdidDeclares",
                  TestBlocks::edid("OLD", 0x1234, "Long", 255),
                  oldProduct,
                  {},
                  false,
                  Verdict::accepted,
                  Reference::eeprom},
        CheckCase{"OtherProductThanTheEeprom", newProduct, oldProduct, oldProduct, false, Verdict::otherProduct,
                  Reference::eeprom},
        CheckCase{"OtherProductForced", newProduct, oldProduct, {}, true, Verdict::accepted, Reference::eeprom},
        // The display's EEPROM cannot be read: the system's copy tells the product.
        CheckCase{"OtherProductThanTheSystemCopy", newProduct, unreadable, oldProduct, false, Verdict::otherProduct,
                  Reference::systemCopy},
        CheckCase{"NoEepromReadAtAll", newProduct, {}, oldProduct, false, Verdict::otherProduct, Reference::systemCopy},
        CheckCase{"TheEepromOutranksTheSystemCopy", oldProduct, oldProduct, newProduct, false, Verdict::accepted,
                  Reference::eeprom},
        CheckCase{"NeitherSaysWhichProduct", newProduct, unreadable, {}, false, Verdict::noReference, Reference::none},
        CheckCase{
            "NeitherSaysWhichProductForced", newProduct, unreadable, {}, true, Verdict::accepted, Reference::none},
        CheckCase{"DoubtfulData",
                  DataTestSupport::blob("edid-bad-checksums.bin"),
                  osk1234,
                  {},
                  false,
                  Verdict::doubtful,
                  Reference::eeprom}),
    CaseName());

// report takes its numbers from fileSize: 257 * 128 = 32896, against the 32768 bytes of 256
// blocks.
TEST(OverrideProcedureTest, EachRefusalSaysWhy)
{
    OverrideProcedure::Check check;
    check.verdict = Verdict::tooManyBlocks;
    check.fileSize = 257 * 128;
    EXPECT_EQ(OverrideProcedure::report(check, L"big.bin"),
              L"big.bin holds 32896 bytes; an override takes at most 256 blocks of 128 bytes (32768 bytes: a base "
              L"block and 255 extensions). Nothing was changed.");
    // A fileSize of maxFileSize + 1 is worded as more than the limit, the same past-the-limit
    // convention fullSize uses; only the opening 36 characters are compared.
    check.fileSize = DisplayData::maxFileSize + 1;
    EXPECT_EQ(OverrideProcedure::report(check, L"big.bin").substr(0, 36), L"big.bin holds more than 65536 bytes;");
    check.verdict = Verdict::displayId;
    EXPECT_EQ(OverrideProcedure::report(check, L"did.bin"),
              L"did.bin holds a DisplayID; an EDID override takes only an EDID. Nothing was changed.");
    // The EEPROM reads as all FF here, so the message names the system's copy as the source of
    // OLD1234.
    check = OverrideProcedure::check(DisplayData(newProduct), DisplayData(unreadable), DisplayData(oldProduct), false);
    EXPECT_EQ(OverrideProcedure::report(check, L"new.bin"),
              L"Product ID does not match display: the file is for NEW4321, the display is OLD1234 (by the system's "
              L"copy of its EDID, since its EEPROM cannot be read).\n");
    // Empty blocks for both sources give noReference, which force may override, unlike displayId.
    check = OverrideProcedure::check(DisplayData(newProduct), DisplayData(), DisplayData(), false);
    EXPECT_EQ(OverrideProcedure::report(check, L"new.bin"),
              L"Neither the display's EEPROM nor the system's copy of its EDID can be read, so the file's product "
              L"cannot be checked against the display's.\n");
    EXPECT_TRUE(OverrideProcedure::forceable(check.verdict));
    EXPECT_FALSE(OverrideProcedure::forceable(Verdict::displayId));
}

// Restore lists the EEPROM backups of the folder; a replaced override is
// none of them.
TEST(OverrideProcedureTest, AReplacedOverrideIsKeptApartFromTheEepromBackups)
{
    // save writes into an overrides subfolder, so listing the top folder for OLD1234 finds no
    // EEPROM backup, while the subfolder holds exactly one.
    const ScratchFolder folder("oskal-override-backup");
    std::wstring path;
    ASSERT_TRUE(OverrideBackup::save(DisplayData(oldProduct), folder.path().wstring(), path));
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder / "overrides");
    EXPECT_EQ(DataTestSupport::readBytes(path), oldProduct);
    EXPECT_TRUE(BackupFile::list(folder.path().wstring(), BackupFile::Kind::edid, L"OLD1234").empty());
    EXPECT_EQ(BackupFile::list((folder / "overrides").wstring(), BackupFile::Kind::edid, L"OLD1234").size(), 1u);

    // An empty folder path makes save return false.
    EXPECT_FALSE(OverrideBackup::save(DisplayData(oldProduct), L"", path)) << "no backup folder, no backup";
}

} // namespace
