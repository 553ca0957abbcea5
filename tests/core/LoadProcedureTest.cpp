// What both front ends judge of a file's block before they use it, and the
// two failures of loading one.

#include "procedures/LoadProcedure.h"
#include "core/DataTestSupport.h"
#include "data/block/DisplayData.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The monitor's EDID in most cases: product OLD1234, against which each file is judged.
const Bytes displayEdid = TestBlocks::edid("OLD", 0x1234, "Monitor");

// applySizeLimits runs before check, so a file past the block size arrives already cut, and the
// cut flag of check can be tested.
DisplayData loaded(const Bytes& bytes)
{
    DisplayData data(bytes);
    data.applySizeLimits();
    return data;
}

// known is whether the file is an EDID or DisplayID, otherProduct whether its ID differs from the
// monitor's, fileId its ID (empty when it has none), and cut whether the size limits dropped
// bytes.
struct CheckCase {
    std::string name;
    Bytes file;
    Bytes monitor;
    bool known;
    bool otherProduct;
    std::wstring fileId;
    bool cut;
};

class LoadCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(LoadCheckTest, JudgesTheBlockAgainstTheMonitor)
{
    const CheckCase& c = GetParam();
    const LoadProcedure::Findings findings = LoadProcedure::check(loaded(c.file), DisplayData(c.monitor));
    EXPECT_EQ(findings.known, c.known);
    EXPECT_EQ(findings.otherProduct, c.otherProduct);
    EXPECT_EQ(findings.fileProductId, c.fileId);
    EXPECT_EQ(findings.cut, c.cut);
}

// A monitor block with no ID, 16 pattern bytes, never makes the file another product. A 300-byte
// pattern is neither kind and is cut. An EDID declaring three extensions, 512 bytes, is cut while
// its ID still reads.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadCheckTest,
    testing::Values(CheckCase{"SameProduct", TestBlocks::edid("OLD", 0x1234, "Edited"), displayEdid, true, false,
                              L"OLD1234", false},
                    CheckCase{"OtherProduct", TestBlocks::edid("NEW", 0x4321, "Other"), displayEdid, true, true,
                              L"NEW4321", false},
                    // An ID of another form than the EDID's says nothing about it.
                    CheckCase{"DisplayIdWithAnOuiBesideAnEdid", DataTestSupport::blob("displayid-v12-oui-tag20.bin"),
                              displayEdid, true, false, L"58595ABEEF", false},
                    CheckCase{"MonitorWithoutAnId", TestBlocks::edid("NEW", 0x4321, "Other"), TestBlocks::pattern(16),
                              true, false, L"NEW4321", false},
                    CheckCase{"NeitherKind", TestBlocks::pattern(200), displayEdid, false, false, L"", false},
                    CheckCase{"LongerThanABlock", TestBlocks::pattern(300), displayEdid, false, false, L"", true},
                    CheckCase{"EdidDeclaringMoreThanABlock", TestBlocks::edid("OLD", 0x1234, "Long", 3), displayEdid,
                              true, false, L"OLD1234", true}),
    CaseName());

// The monitor's ID comes back in displayProductId for the mismatch message, and cutReport words
// the cut that loaded() made of 300 bytes.
TEST(LoadProcedureTest, TheOtherProductNamesBothIdsAndTheCutItsSize)
{
    const auto findings =
        LoadProcedure::check(loaded(TestBlocks::edid("NEW", 0x4321, "Other")), DisplayData(displayEdid));
    EXPECT_EQ(findings.displayProductId, L"OLD1234");
    EXPECT_EQ(LoadProcedure::cutReport(loaded(TestBlocks::pattern(300))),
              L"File contains more than 256 bytes.\nOnly the first 256 bytes were loaded.");
}

// load signals failure by throwing a wide C string; a path that does not exist and a zero-byte
// file each give their own message.
TEST(LoadProcedureTest, AFileThatCannotBeReadOrIsEmptyIsRefused)
{
    const ScratchFolder folder("oskal-load-procedure");
    TestFiles::writeBytes(folder / "empty.bin", {});
    TestFiles::writeBytes(folder / "edid.bin", displayEdid);
    const std::vector<std::pair<std::filesystem::path, std::wstring>> cases = {
        {folder / "missing.bin", L"Failed to load file."}, {folder / "empty.bin", L"File is empty."}};
    for (const auto& [path, message] : cases) {
        try {
            LoadProcedure::load(path.wstring());
            // Reached only when load returns normally, which neither file may do.
            ADD_FAILURE() << path << ": no failure raised";
        } catch (const wchar_t* failure) {
            EXPECT_EQ(std::wstring(failure), message);
        }
    }
    // A readable file returns a pointer-like result whose bytes are the file's, unchanged.
    EXPECT_EQ(LoadProcedure::load((folder / "edid.bin").wstring())->bytes, displayEdid);
}

} // namespace
