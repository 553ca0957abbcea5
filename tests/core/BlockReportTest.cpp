/*
 * Checks the lines of the report shown for one block. reportLines builds a DisplayData from the
 * bytes, applies the size limits as a read or load would, and turns each field of
 * BlockReport::fields into text with BlockReport::line. The parameterised cases vary one sound
 * two-block EDID and compare only the report's leading lines. The second test checks that
 * BlockReport::fields ends with exactly the fields of SummaryLines::fields, so the expected lists
 * leave the summary out.
 */
#include "procedures/BlockReport.h"
#include "data/block/DisplayData.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The lines for bytes as a read or a load leaves them: fullSize is what
// came in.
std::vector<std::wstring> reportLines(const Bytes& bytes)
{
    DisplayData data(bytes);
    // A DisplayData made from bytes has fullSize 0 until this call sets it. The expected size
    // lines give both the trimmed size and the full size, as in the 128-byte cut that still
    // declares 256.
    data.applySizeLimits();
    std::vector<std::wstring> lines;
    for (const SummaryLines::Field& field : BlockReport::fields(data)) {
        lines.push_back(BlockReport::line(field));
    }
    return lines;
}

Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    // at() throws std::out_of_range for an offset past the end, so a bad case fails at once
    // instead of writing outside the vector.
    bytes.at(offset) = value;
    return bytes;
}

Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    // The caller must keep count within bytes.size(); the cases use 128 of the 256 bytes, the base
    // block alone.
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The cases expect this block to be 256 bytes with one extension, product ID OSK1234 and name
// OSKAL TEST, with its header and checksums valid. Each other EDID case changes it in one place.
const Bytes sound = TestBlocks::edid("OSK", 0x1234, "OSKAL TEST", 1);

// The report's first lines, up to the summary, which SummaryLines' own
// tests hold.
struct ReportCase {
    std::string name;
    Bytes bytes;
    std::vector<std::wstring> lines;
};

class BlockReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(BlockReportTest, NamesWhatTheBlockIsAndEveryProblemInOrder)
{
    const std::vector<std::wstring> lines = reportLines(GetParam().bytes);
    const std::vector<std::wstring>& expected = GetParam().lines;
    // Stops the test before the prefix is built, since begin() plus expected.size() would run past
    // the end of a shorter report.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

// BadChecksumInBlock1 adds 1 to byte 255, the last byte of block 1, which turns only the checksums
// line to invalid. DamagedHeader zeroes byte 1: the block is still named EDID with its product,
// but the header and checksums are invalid. The 128-byte cut keeps its declared 256 and loses the
// extension line. The repeated header declares 32768, that is 128 × (1 + 255), while the size
// shown stays 256.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockReportTest,
    testing::Values(
        ReportCase{"SoundEdid",
                   sound,
                   {L"kind: EDID", L"size: 256 (full size 256, declared size 256)", L"product ID: OSK1234",
                    L"product name: OSKAL TEST", L"header: valid", L"extension block 1: valid", L"checksums: valid"}},
        ReportCase{"BadChecksumInBlock1",
                   withByte(sound, 255, static_cast<std::uint8_t>(sound[255] + 1)),
                   {L"kind: EDID", L"size: 256 (full size 256, declared size 256)", L"product ID: OSK1234",
                    L"product name: OSKAL TEST", L"header: valid", L"extension block 1: valid", L"checksums: invalid"}},
        ReportCase{"DamagedHeader",
                   withByte(sound, 1, 0x00),
                   {L"kind: EDID", L"size: 256 (full size 256, declared size 256)", L"product ID: OSK1234",
                    L"product name: OSKAL TEST", L"header: invalid", L"extension block 1: valid",
                    L"checksums: invalid"}},
        ReportCase{"DeclaredSizeNotHeld",
                   firstBytes(sound, 128),
                   {L"kind: EDID", L"size: 128 (full size 128, declared size 256)", L"product ID: OSK1234",
                    L"product name: OSKAL TEST", L"header: valid"}},
        ReportCase{"TransferFault",
                   TestBlocks::headerRepeated(),
                   {L"kind: EDID", L"size: 256 (full size 256, declared size 32768)",
                    L"transfer fault: EDID header repeated"}},
        ReportCase{"Other",
                   TestBlocks::pattern(20),
                   {L"kind: other", L"size: 20 (full size 20, declared size 20)", L"product ID: none",
                    L"product name: none"}}),
    CaseName());

// The summary's fields follow the block's own lines, in the same words.
TEST(BlockReportSummaryTest, EndsWithTheSummarysFields)
{
    // Built without applySizeLimits. Both lists come from the same block, so the comparison holds
    // whatever the size fields say.
    const DisplayData data(sound);
    const std::vector<SummaryLines::Field> fields = BlockReport::fields(data);
    const std::vector<SummaryLines::Field> summary = SummaryLines::fields(data);
    ASSERT_FALSE(summary.empty());
    ASSERT_GT(fields.size(), summary.size());
    // ASSERT_GT guarantees at least one block line before the summary, so the tail that std::equal
    // compares, the last summary.size() fields, starts inside fields.
    EXPECT_TRUE(std::equal(summary.begin(), summary.end(), fields.end() - static_cast<std::ptrdiff_t>(summary.size())));
}

}
