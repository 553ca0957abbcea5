// Putting a backup back through the write, and finding a display's backups.

#include "procedures/RestoreProcedure.h"
#include "core/DataTestSupport.h"
#include "data/block/DisplayData.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/files/BackupFile.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/WriteProcedure.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = WriteProcedure::Outcome;

// The two blocks share the manufacturer "OLD" and product code 0x1234 and differ only in their
// name text, so backups of either are listed under the product OLD1234, as the end of the first
// test checks.
const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);

// The extension count corrupted to 0; bytes 128-255 still hold the CTA block.
Bytes corruptedCount()
{
    // The copy keeps all 256 bytes of original. Only byte 126 changes and byte 127 is left alone,
    // so the base block's checksum no longer agrees with it, and the first test relies on restore
    // taking the block as it is.
    Bytes bytes = original;
    bytes[126] = 0;
    return bytes;
}

// Confirms every write and records each warning text. A vector holding one empty string therefore
// means exactly one confirmation was asked, with no doubt in it.
class Agreeing : public WriteFrontEnd {
public:
    bool confirm(const std::wstring& warning, const DisplayData&) override
    {
        warnings.push_back(warning);
        return true;
    }
    void writeStarting(const std::wstring&) override {}

    std::vector<std::wstring> warnings;
};

// Before each test, the EDID cell of the monitor holds the corrupted block. The display shares the
// same TestMonitor, so whatever the procedures send lands in what eeprom() returns.
class RestoreProcedureTest : public testing::Test {
protected:
    RestoreProcedureTest()
    {
        eeprom().program(corruptedCount());
    }

    TestEeprom& eeprom()
    {
        // This is the EEPROM model at the EDID address of the monitor that the display and the
        // procedures both use.
        return monitor->eeprom(Oskal::DisplayImpl::edidAddress);
    }

    DisplayData loadWhole(const std::wstring& path)
    {
        DisplayData data;
        // EXPECT rather than ASSERT: a failed load is recorded but still returns the empty data,
        // so the caller's own checks report the mismatch.
        EXPECT_TRUE(data.loadWholeFile(path));
        return data;
    }

    // Declared before display, so that display{monitor} is built from a pointer that already
    // exists.
    std::shared_ptr<TestMonitor> monitor = std::make_shared<TestMonitor>();
    TestDisplay display{monitor};
    ScratchFolder backups{"oskal-restore"};
    Agreeing frontEnd;
};

// The monitor's 256 bytes, corrupted count and all, go back as they were.
TEST_F(RestoreProcedureTest, PutsBackEveryByteTheWriteChanged)
{
    // The first write replaces the corrupted block with desired and keeps a backup of what the
    // monitor held.
    const WriteProcedure::Result written =
        WriteProcedure::run(display, BlockTarget::edid, DisplayData(desired), backups.path().wstring(), frontEnd);
    ASSERT_EQ(written.outcome, Outcome::written);
    ASSERT_EQ(eeprom().contents(), desired);

    const DisplayData backup = loadWhole(written.backupPath);
    // The backup has all 256 bytes, including the CTA block that the zeroed count no longer
    // declares.
    EXPECT_EQ(backup.bytes, corruptedCount());
    const RestoreProcedure::Findings findings =
        RestoreProcedure::check(backup, written.backupPath, BlockTarget::edid, *display.edid);
    EXPECT_FALSE(findings.tooLong || findings.otherAddress || findings.otherProduct);

    // Drops the write's confirmation, so that only what the restore asks is compared below.
    frontEnd.warnings.clear();
    const WriteProcedure::Result restored =
        RestoreProcedure::run(display, BlockTarget::edid, backup, backups.path().wstring(), frontEnd);
    EXPECT_EQ(restored.outcome, Outcome::written);
    EXPECT_EQ(eeprom().contents(), corruptedCount()) << "no trim and no repair";
    EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{L""}) << "the bad checksum is the monitor's own";
    EXPECT_EQ(TestFiles::readBytes(restored.backupPath), desired) << "a new backup of what was there";

    // Newest first: the restore's backup, then the write's.
    const auto entries = RestoreProcedure::backups(display, BlockTarget::edid, backups.path().wstring());
    // Only these two files are in the scratch folder: the write's backup and the restore's.
    ASSERT_EQ(entries.size(), 2u);
    // equivalent compares the files themselves rather than the text of their paths.
    EXPECT_TRUE(std::filesystem::equivalent(entries[0].path, restored.backupPath));
    EXPECT_TRUE(std::filesystem::equivalent(entries[1].path, written.backupPath));
    EXPECT_EQ(entries[0].productId, L"OLD1234");
}

TEST_F(RestoreProcedureTest, ATransferFaultIsTheOnlyDoubt)
{
    // 32 copies of the 8-byte EDID header give 256 bytes that are nothing but the header.
    Bytes repeated;
    for (int i = 0; i < 32; ++i) {
        repeated.insert(repeated.end(), {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    }
    // The result is ignored; the test only looks at what the front end was asked.
    RestoreProcedure::run(display, BlockTarget::edid, DisplayData(repeated), backups.path().wstring(), frontEnd);
    // The transfer-fault text is the only warning, with no checksum or kind warning beside it.
    EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{L"Data are a transfer fault: EDID header repeated.\n"});
}

struct CheckCase {
    std::string name;
    std::string fileName;
    Bytes bytes;
    // A pointer, because the cases name the static BlockTarget::edid and BlockTarget::displayId
    // objects.
    const BlockTarget* target;
    bool tooLong;
    bool otherAddress;
    bool otherProduct;
};

class RestoreCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(RestoreCheckTest, FindsWhatStandsAgainstTheBackup)
{
    const CheckCase& c = GetParam();
    const RestoreProcedure::Findings findings =
        RestoreProcedure::check(DisplayData(c.bytes), L"/backups/" + std::wstring(c.fileName.begin(), c.fileName.end()),
                                *c.target, DisplayData(original));
    EXPECT_EQ(findings.tooLong, c.tooLong);
    EXPECT_EQ(findings.otherAddress, c.otherAddress);
    EXPECT_EQ(findings.otherProduct, c.otherProduct);
}

// A different manufacturer and product code, so a backup of it raises otherProduct against
// original.
const Bytes otherProduct = TestBlocks::edid("NEW", 0x4321, "Other", 1);
const Bytes displayIdBlock = TestBlocks::displayId("DID", 0x0042, "SECTION");

// Read together, the cases show three things. EDID bytes aimed at the DisplayID address raise
// otherAddress whatever the file is called. DisplayID bytes at the EDID address raise otherAddress
// only under a DisplayID file name, and otherProduct either way. The 300 bytes of pattern(300)
// exceed the 256 of one address and raise tooLong alone.
INSTANTIATE_TEST_SUITE_P(Backups, RestoreCheckTest,
                         testing::Values(CheckCase{"OwnEdid", "20261216-153012-EDID-OLD1234.bin", original,
                                                   &BlockTarget::edid, false, false, false},
                                         CheckCase{"OtherProduct", "20261216-153012-EDID-NEW4321.bin", otherProduct,
                                                   &BlockTarget::edid, false, false, true},
                                         CheckCase{"EdidForTheDisplayIdAddress", "20261216-153012-EDID-OLD1234.bin",
                                                   original, &BlockTarget::displayId, false, true, false},
                                         CheckCase{"EdidContentUnderAnyName", "mine.bin", original,
                                                   &BlockTarget::displayId, false, true, false},
                                         CheckCase{"DisplayIdBackupForTheEdidAddress",
                                                   "20261216-153012-DisplayID-DID0042.bin", displayIdBlock,
                                                   &BlockTarget::edid, false, true, true},
                                         CheckCase{"DisplayIdAtTheEdidAddressUnderAnyName", "mine.bin", displayIdBlock,
                                                   &BlockTarget::edid, false, false, true},
                                         CheckCase{"MoreThanAnAddressTakes", "mine.bin", TestBlocks::pattern(300),
                                                   &BlockTarget::edid, true, false, false}),
                         CaseName());

// Backups of the monitor's product first, each group newest first, of the
// asked kind only; other files are no backups.
TEST(BackupListTest, ProductFirstThenNewestFirst)
{
    ScratchFolder folder;
    // Writes the bytes to a file with that name directly in the scratch folder.
    const auto put = [&](const std::string& name, const Bytes& bytes) { TestFiles::writeBytes(folder / name, bytes); };
    put("20261216-153012-EDID-OLD1234.bin", original);
    // It has the same second as the line above and is told apart by its "-2" suffix.
    put("20261216-153012-EDID-OLD1234-2.bin", original);
    put("20261217-090000-EDID-OLD1234.bin", original);
    put("20261218-090000-EDID-NEW4321.bin", otherProduct);
    put("20261219-090000-DisplayID-DID0042.bin", displayIdBlock);
    // It has the name of an OLD1234 backup but a .txt extension, so it is not listed.
    put("20261219-090000-EDID-OLD1234.txt", original);
    // A .bin file without the backup name pattern is not listed either.
    put("notes.bin", original);

    std::vector<std::string> names;
    for (const BackupFile::Entry& entry :
         BackupFile::list(folder.path().wstring(), BackupFile::Kind::edid, L"OLD1234")) {
        names.push_back(std::filesystem::path(entry.path).filename().string());
    }
    // The three OLD1234 files come first, newest first; the "-2" file sorts ahead of the plain
    // name of the same second. NEW4321 follows as another product. The DisplayID file is left out
    // because only the EDID kind was asked for.
    EXPECT_EQ(names,
              (std::vector<std::string>{"20261217-090000-EDID-OLD1234.bin", "20261216-153012-EDID-OLD1234-2.bin",
                                        "20261216-153012-EDID-OLD1234.bin", "20261218-090000-EDID-NEW4321.bin"}));
    // A folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(BackupFile::list((folder / "missing").wstring(), BackupFile::Kind::edid, L"OLD1234").empty());
}

// The window lists the backups of both addresses in one list: each kind
// is judged by the product of its own block, the monitor's products come
// first and the newest first within each part. A monitor without a
// DisplayID has no DisplayID backups to restore.
TEST(BackupListTest, BothKindsTogetherProductFirstThenNewestFirst)
{
    ScratchFolder folder;
    const auto put = [&](const std::string& name, const Bytes& bytes) { TestFiles::writeBytes(folder / name, bytes); };
    put("20261216-153012-EDID-OLD1234.bin", original);
    put("20261217-090000-DisplayID-DID0042.bin", displayIdBlock);
    put("20261218-090000-EDID-NEW4321.bin", otherProduct);
    put("20261219-090000-EDID-OLD1234.bin", original);
    // A DisplayID-named file whose bytes are the EDID original. Its own block is not DID0042, so
    // it falls into the other-product part, where, as the newest, it precedes NEW4321.
    put("20261220-090000-DisplayID-DID0042.bin", original);

    const auto namesOf = [](const std::vector<BackupFile::Entry>& entries) {
        std::vector<std::string> names;
        for (const BackupFile::Entry& entry : entries) {
            names.push_back(std::filesystem::path(entry.path).filename().string());
        }
        return names;
    };
    const DisplayData edid(original);
    const DisplayData displayId(displayIdBlock);
    // Monitor-product part, newest first: 1219 EDID, 1217 DisplayID, 1216 EDID. Then other
    // products, newest first: 1220, 1218.
    EXPECT_EQ(namesOf(RestoreProcedure::backups(folder.path().wstring(), edid, &displayId)),
              (std::vector<std::string>{"20261219-090000-EDID-OLD1234.bin", "20261217-090000-DisplayID-DID0042.bin",
                                        "20261216-153012-EDID-OLD1234.bin", "20261220-090000-DisplayID-DID0042.bin",
                                        "20261218-090000-EDID-NEW4321.bin"}));
    // With nullptr for the DisplayID, both DisplayID-named files drop out of the list.
    EXPECT_EQ(namesOf(RestoreProcedure::backups(folder.path().wstring(), edid, nullptr)),
              (std::vector<std::string>{"20261219-090000-EDID-OLD1234.bin", "20261216-153012-EDID-OLD1234.bin",
                                        "20261218-090000-EDID-NEW4321.bin"}));
}

// The window's difference reads the monitor as a write does: a first
// disagreement is settled by a third read, and reads that never agree give
// no block to compare with.
TEST_F(RestoreProcedureTest, TheMonitorIsReadAsAWriteReadsIt)
{
    // Read 1 is garbled, so reads 0 and 1 disagree and read 2 settles it. The agreed block is all
    // 256 bytes, not the 128 declared.
    monitor->garbledReads = {1};
    EXPECT_EQ(RestoreProcedure::agreedBlock(display, BlockTarget::edid)->bytes, corruptedCount());
    // The read count carries on from the call above, which used reads 0 to 2, so this call's three
    // reads are all garbled and none agree.
    monitor->garbledReads = {3, 4, 5};
    try {
        RestoreProcedure::agreedBlock(display, BlockTarget::edid);
        ADD_FAILURE() << "no failure raised";
    } catch (const wchar_t* failure) {
        // The failure is thrown as the report's own wide-string pointer; STREQ compares the text,
        // not the pointer.
        EXPECT_STREQ(failure, WriteProcedure::readsDisagreeReport);
    }
}

// Two monitors of one model: their backups differ in the serial alone, and
// each entry says which is which. What lies in a folder inside (the
// replaced overrides) is no monitor's backup.
TEST(BackupListTest, EntriesTellTwoMonitorsApart)
{
    ScratchFolder folder;
    const Bytes first = DataTestSupport::blob("edid-no-ext-valid.bin");
    const Bytes twin = DataTestSupport::blob("edid-serial-twin.bin");
    TestFiles::writeBytes(folder / "20261216-153012-EDID-OSK1234.bin", first);
    TestFiles::writeBytes(folder / "20261217-080910-EDID-OSK1234.bin", twin);
    TestFiles::writeBytes(folder / "20261218-090000-EDID-NEW4321.bin", otherProduct);
    std::filesystem::create_directory(folder / "overrides");
    // A matching name inside the overrides subfolder; the list does not include it, so only three
    // lines are expected.
    TestFiles::writeBytes(folder / "overrides" / "20261219-090000-EDID-OSK1234.bin", first);

    const auto entries = BackupFile::list(folder.path().wstring(), BackupFile::Kind::edid, L"OSK1234");
    std::vector<std::wstring> lines;
    for (const BackupFile::Entry& entry : entries) {
        lines.push_back(RestoreProcedure::timeText(entry) + L" " + RestoreProcedure::kindName(entry.kind) + L" "
                        + std::to_wstring(entry.size) + L" " + RestoreProcedure::serialText(entry.serial) + L" "
                        + entry.productId + (entry.otherProduct ? L" other" : L"") + L" "
                        + std::filesystem::path(entry.path).filename().wstring());
    }
    // The two OSK1234 files are the same product, newest first, and differ in serial number 2
    // versus 1. The time is read from the file name, e.g. 20261217-080910 gives 2026-12-17
    // 08:09:10.
    EXPECT_EQ(lines,
              (std::vector<std::wstring>{
                  L"2026-12-17 08:09:10 EDID 128 2 \"OSK0002\" OSK1234 20261217-080910-EDID-OSK1234.bin",
                  L"2026-12-16 15:30:12 EDID 128 1 \"OSK0001\" OSK1234 20261216-153012-EDID-OSK1234.bin",
                  L"2026-12-18 09:00:00 EDID 256 none NEW4321 other 20261218-090000-EDID-NEW4321.bin"}));
}

struct SerialCase {
    std::string name;
    std::string backup;
    // Changes to the backup's EDID: its serial number, or none.
    std::optional<std::uint32_t> number;
    bool otherSerial;
    std::wstring doubt;
};

class RestoreSerialTest : public testing::TestWithParam<SerialCase> {};

// The monitor is edid-no-ext-valid.bin: serial number 1, serial text OSK0001.
TEST_P(RestoreSerialTest, AnotherMonitorsSerialIsADoubt)
{
    // Loaded fresh for each case, so writing a serial number changes only this copy.
    DisplayData backup = DataTestSupport::blobData(GetParam().backup);
    if (GetParam().number) {
        EdidSerialNumber::write(backup, *GetParam().number);
    }
    const RestoreProcedure::Findings findings =
        RestoreProcedure::check(backup, L"/backups/20261216-153012-EDID-OSK1234.bin", BlockTarget::edid,
                                DataTestSupport::blobData("edid-no-ext-valid.bin"));
    // Every backup here is of the same product, so only the serial can differ.
    EXPECT_FALSE(findings.otherProduct);
    EXPECT_EQ(findings.otherSerial, GetParam().otherSerial);
    // The doubt names the number and the text of both sides, so a difference in the number alone
    // still shows.
    EXPECT_EQ(RestoreProcedure::doubt(findings, BlockTarget::edid), GetParam().doubt);
}

INSTANTIATE_TEST_SUITE_P(
    Serials, RestoreSerialTest,
    testing::Values(SerialCase{"SameMonitor", "edid-no-ext-valid.bin", std::nullopt, false, L""},
                    SerialCase{"TwinMonitor", "edid-serial-twin.bin", std::nullopt, true,
                               L"Serial number does not match display: the backup is of 2 \"OSK0002\", the display "
                               L"is 1 \"OSK0001\"."},
                    SerialCase{"NumberAloneDiffers", "edid-no-ext-valid.bin", 7, true,
                               L"Serial number does not match display: the backup is of 7 \"OSK0001\", the display "
                               L"is 1 \"OSK0001\"."},
                    // A number of 0 gives no serial; the texts agree.
                    SerialCase{"BackupWithoutNumber", "edid-no-ext-valid.bin", 0, false, L""}),
    CaseName());

// Only the damage that leaves no address to take the bytes is beyond
// --force; each doubt is worded as the refusals are.
TEST(RestoreWordsTest, BarsAndDoubts)
{
    // A default Findings has no flag set, so there is neither a bar nor a doubt.
    RestoreProcedure::Findings findings;
    EXPECT_EQ(RestoreProcedure::bar(findings), L"");
    EXPECT_EQ(RestoreProcedure::doubt(findings, BlockTarget::edid), L"");
    findings.tooLong = true;
    // tooLong is the one finding that gives a bar.
    EXPECT_EQ(RestoreProcedure::bar(findings), L"The backup holds more than 256 bytes, more than one address takes.");
    findings.otherAddress = true;
    // The other-address doubt names both blocks with their addresses, A0 for the EDID and A4 for
    // the DisplayID.
    EXPECT_EQ(RestoreProcedure::doubt(findings, BlockTarget::displayId),
              L"The backup is of the EDID (A0), not of the DisplayID (A4).");
}

} // namespace
