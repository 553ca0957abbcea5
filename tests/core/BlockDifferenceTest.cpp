// How a block that may be written differs from what the monitor holds.

#include "procedures/BlockDifference.h"
#include "data/block/DisplayData.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Line = BlockDifference::Line;

// The block the display is taken to hold; every case compares against it.
const Bytes held = TestBlocks::edid("OKL", 0x2402, "Office 24", 1);

Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    // count must not exceed the size of bytes.
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// No block can differ in SIZE_MAX bytes, so the value works as the "some, count unchecked" marker.
constexpr std::size_t anyBytes = SIZE_MAX;

struct DifferenceCase {
    const char* name;
    Bytes other;
    // Exactly so many, or some: anyBytes.
    std::size_t bytes;
    // Lines that must be among those given.
    std::vector<Line> lines;
    // Names no line may have.
    std::vector<std::wstring> sameNames;
};

// Byte 0x7F is the base block's checksum.
const DifferenceCase differenceCases[] = {
    {"TheSameBlockDiffersInNothing", held, 0, {}, {L"product name", L"checksums"}},
    {"AnotherNameDiffersInItsTextAndChecksum",
     TestBlocks::edid("OKL", 0x2402, "Desk 27", 1),
     anyBytes,
     {{L"product name", L"Office 24", L"Desk 27"}},
     {L"product ID", L"kind"}},
    {"ABrokenChecksumIsOneByteAndOneLine",
     withByte(held, 0x7F, static_cast<std::uint8_t>(held[0x7F] + 1)),
     1,
     {{L"checksums", L"valid", L"invalid"}},
     {L"product name"}},
    {"AnotherProductDiffersInItsId",
     TestBlocks::edid("NEW", 0x4321, "Office 24", 1),
     anyBytes,
     {{L"product ID", L"OKL2402", L"NEW4321"}},
     {L"product name"}},
};

class BlockDifferenceTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(BlockDifferenceTest, CountsTheBytesAndNamesTheLinesThatDiffer)
{
    const DifferenceCase& c = GetParam();
    // held comes first as what the display holds, and other second as what would be written.
    const BlockDifference difference = BlockDifference::between(DisplayData(held), DisplayData(c.other));
    if (c.bytes == anyBytes) {
        EXPECT_GT(difference.bytes, 0u);
    } else {
        EXPECT_EQ(difference.bytes, c.bytes);
    }
    for (const Line& line : c.lines) {
        // Only presence is checked: extra lines and their order do not matter.
        EXPECT_NE(std::find(difference.lines.begin(), difference.lines.end(), line), difference.lines.end())
            << testing::PrintToString(line.name);
    }
    for (const std::wstring& name : c.sameNames) {
        EXPECT_EQ(std::find_if(difference.lines.begin(), difference.lines.end(),
                               [&name](const Line& line) { return line.name == name; }),
                  difference.lines.end())
            << testing::PrintToString(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockDifferenceTest, testing::ValuesIn(differenceCases), CaseName());

// Only the bytes a write of the other block would send count: a longer
// block's bytes past the held one's end differ, the held block's bytes
// past a shorter one's end stay and do not.
TEST(BlockDifferenceLengthTest, CountsTheBytesAWriteWouldSend)
{
    // The first 128 bytes: the held block without its extension block.
    const Bytes base = firstBytes(held, 128);
    const BlockDifference longer = BlockDifference::between(DisplayData(base), DisplayData(held));
    // The longer block's extra 128 bytes are all bytes a write would send.
    EXPECT_EQ(longer.bytes, 128u);
    EXPECT_NE(std::find(longer.lines.begin(), longer.lines.end(), Line{L"extension block 1", L"", L"valid"}),
              longer.lines.end());
    const BlockDifference shorter = BlockDifference::between(DisplayData(held), DisplayData(base));
    // Writing the shorter block leaves the held extension in place, so no byte counts, yet a line
    // still reports the extension going from valid to empty.
    EXPECT_EQ(shorter.bytes, 0u);
    EXPECT_NE(std::find(shorter.lines.begin(), shorter.lines.end(), Line{L"extension block 1", L"valid", L""}),
              shorter.lines.end());
}

struct WordsCase {
    const char* name;
    std::size_t bytes;
    const wchar_t* words;
};

const WordsCase wordsCases[] = {
    {"None", 0, L"The display holds the same bytes."},
    {"One", 1, L"1 byte differs from what the display holds."},
    {"Many", 129, L"129 bytes differ from what the display holds."},
};

class BlockDifferenceWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(BlockDifferenceWordsTest, SaysHowManyBytesDiffer)
{
    BlockDifference difference;
    // Only the count is set, which is all bytesReport is given here to build its sentence from.
    difference.bytes = GetParam().bytes;
    EXPECT_EQ(difference.bytesReport(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Counts, BlockDifferenceWordsTest, testing::ValuesIn(wordsCases), CaseName());

}
