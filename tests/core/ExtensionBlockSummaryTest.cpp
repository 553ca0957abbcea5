/*
 * Checks how ExtensionBlockSummary reads one 128-byte extension block out of DisplayData. It
 * checks the block's tag and name, and the CTA-861 revision and data-block list for CTA blocks. It
 * also checks the DisplayID section header for DisplayID blocks. Most cases take a known
 * one-extension blob and overwrite the start of its extension with a chosen header, so only those
 * bytes differ between cases. decode() is asked for one block by index and yields nothing unless
 * that block is a whole extension the data hold. decodeDeclared() walks every extension the base
 * block declares, up to what is held.
 */
#include "DataTestSupport.h"

#include "data/edid/ExtensionBlockSummary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using DataBlock = ExtensionBlockSummary::CtaDataBlock;

// The base EDID block takes bytes 0..127, so the first extension block begins here.
constexpr std::size_t extensionStart = 128;

// edid-1ext-valid.bin with its extension block starting with these bytes.
Bytes withExtension(const Bytes& start)
{
    // Only the leading bytes are replaced. The rest of the extension, including its checksum byte,
    // keeps the blob's values.
    return with(blob("edid-1ext-valid.bin"), extensionStart, start);
}

// One parameterised case. name is given to the gtest case-name generator, and the optional fields
// stay empty where the block has no such value.
struct ExtensionCase {
    std::string name;
    Bytes bytes;
    std::uint8_t tag;
    std::optional<std::string> blockName;
    std::optional<int> ctaRevision;
    // Each entry is a CTA data block's tag and, for extended-tag blocks that hold one, the
    // extended tag byte.
    std::vector<DataBlock> dataBlocks;
    // Only whether a DisplayID section was decoded; its fields are checked separately below.
    bool displayId = false;
};

std::vector<ExtensionCase> extensionCases()
{
    // The third CTA byte bounds the data-block walk. In CtaExtendedTagCutByTimings it is 5, so the
    // tag-7 block starting at 4 keeps its tag, but its extended tag byte at 5 is not read. With
    // 0x00 no blocks are listed, and revision 2 lists none even where bytes follow.
    return {
        // The audio block starts before the timings' offset and runs past it.
        {"CtaBlob", blob("edid-1ext-valid.bin"), 0x02, "CTA-861", 3, {{2, std::nullopt}, {1, std::nullopt}}},
        {"CtaExtendedTags",
         withExtension({0x02, 0x03, 0x0B, 0x00, 0xE2, 0x05, 0xC0, 0xE0, 0x83, 0x01, 0x00, 0x00}),
         0x02,
         "CTA-861",
         3,
         {{7, 5}, {7, std::nullopt}, {4, std::nullopt}}},
        {"CtaExtendedTagCutByTimings",
         withExtension({0x02, 0x03, 0x05, 0x00, 0xE2, 0x05}),
         0x02,
         "CTA-861",
         3,
         {{7, std::nullopt}}},
        {"CtaNoTimingsNoBlocks", withExtension({0x02, 0x03, 0x00}), 0x02, "CTA-861", 3, {}},
        {"CtaRevision2KeepsBlocksReserved",
         withExtension({0x02, 0x02, 0x08, 0x00, 0x42, 0x10, 0x04}),
         0x02,
         "CTA-861",
         2,
         {}},
        {"BlankFF", blob("edid-1ext-blank-ff.bin"), 0xFF, "vendor-specific", std::nullopt, {}},
        {"BlankZero", blob("edid-1ext-blank-zero.bin"), 0x00, std::nullopt, std::nullopt, {}},
        {"VideoTiming", withExtension({0x10, 0x01}), 0x10, "video timing (VTB)", std::nullopt, {}},
        {"DisplayInformation", withExtension({0x40, 0x01}), 0x40, "display information (DI)", std::nullopt, {}},
        {"LocalizedString", withExtension({0x50, 0x01}), 0x50, "localized string (LS)", std::nullopt, {}},
        {"BlockMap", withExtension({0xF0, 0x02}), 0xF0, "block map", std::nullopt, {}},
        {"DisplayId",
         withExtension({0x70, 0x12, 0x06, 0x03, 0x00, 0x7F, 0x00, 0x03, 1, 2, 3, 0x00}),
         0x70,
         "DisplayID",
         std::nullopt,
         {},
         true},
        // A section of 122 bytes of data blocks would take 127: one too many.
        {"DisplayIdSectionTooLongForBlock",
         withExtension({0x70, 0x12, 122, 0x03, 0x00}),
         0x70,
         "DisplayID",
         std::nullopt,
         {}},
    };
}

class ExtensionBlockSummaryTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionBlockSummaryTest, TellsTheBlockByItsHeader)
{
    const ExtensionCase& expected = GetParam();
    // Index 1 is the first extension block; the returned index echoes the one asked for.
    const auto block = ExtensionBlockSummary::decode(DisplayData(expected.bytes), 1);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->index, 1);
    EXPECT_EQ(block->tag, expected.tag);
    EXPECT_EQ(block->name, expected.blockName);
    EXPECT_EQ(block->ctaRevision, expected.ctaRevision);
    EXPECT_EQ(block->ctaDataBlocks, expected.dataBlocks);
    EXPECT_EQ(block->displayId.has_value(), expected.displayId);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtensionBlockSummaryTest, testing::ValuesIn(extensionCases()), CaseName());

TEST(ExtensionBlockSummaryTest, DisplayIdSectionStartsAfterTheTag)
{
    const auto block = ExtensionBlockSummary::decode(
        DisplayData(withExtension({0x70, 0x12, 0x06, 0x03, 0x00, 0x7F, 0x00, 0x03, 1, 2, 3, 0x00})), 1);
    ASSERT_TRUE(block && block->displayId);
    EXPECT_EQ(block->displayId->version, 1);
    EXPECT_EQ(block->displayId->revision, 2);
    EXPECT_EQ(block->displayId->sectionSize, 6);
    // The section header follows the 0x70 tag: its first byte gives version 1 and revision 2, and
    // the next gives the six bytes of data blocks.
    EXPECT_EQ(block->displayId->dataBlockTags, std::vector<std::uint8_t>{0x7F});
}

// The CTA timings' offset may point past the block's checksum: the walk
// stops before it, however the lengths add up.
TEST(ExtensionBlockSummaryTest, CollectionEndsBeforeTheChecksum)
{
    // Offset 0xFF lies beyond the 128-byte block, so only the block end can stop the walk.
    Bytes bytes = withExtension({0x02, 0x03, 0xFF, 0x00});
    // Blocks of 31 payload bytes from byte 4 on: at 4, 36, 68 and 100.
    for (std::size_t header = 4; header < 128; header += 32) {
        bytes[extensionStart + header] = 0x5F;
    }
    const auto block = ExtensionBlockSummary::decode(DisplayData(bytes), 1);
    ASSERT_TRUE(block.has_value());
    // A fifth header would fall at 132, past the block, so exactly four blocks of tag 2 are
    // listed.
    EXPECT_EQ(block->ctaDataBlocks, std::vector<DataBlock>(4, DataBlock{2, std::nullopt}));
}

TEST(ExtensionBlockSummaryTest, OnlyWholeExtensionBlocksAreDecoded)
{
    const DisplayData data = blobData("edid-1ext-valid.bin");
    // Index 0 is the base block, and 2 asks for more than the one extension held; both give no
    // value, as does a negative index.
    EXPECT_FALSE(ExtensionBlockSummary::decode(data, 0).has_value()) << "the base block";
    EXPECT_FALSE(ExtensionBlockSummary::decode(data, 2).has_value()) << "not held";
    EXPECT_FALSE(ExtensionBlockSummary::decode(data, -1).has_value());
    EXPECT_FALSE(ExtensionBlockSummary::decode(blobData("edid-1ext-partial.bin"), 1).has_value());
}

// blocks is how many summaries decodeDeclared should return for the named blob.
struct DeclaredCase {
    std::string name;
    std::string blob;
    std::size_t blocks;
};

class DeclaredBlocksTest : public testing::TestWithParam<DeclaredCase> {};

// As far as the base block declares and the data hold whole.
TEST_P(DeclaredBlocksTest, DecodesTheDeclaredBlocksHeld)
{
    // The count is the smaller of the declared extension count and the whole blocks held, e.g.
    // three declared with one held gives one. Indices run from 1 in order.
    const auto blocks = ExtensionBlockSummary::decodeDeclared(blobData(GetParam().blob));
    EXPECT_EQ(blocks.size(), GetParam().blocks);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].index, static_cast<std::int32_t>(i + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Blobs, DeclaredBlocksTest,
                         testing::Values(DeclaredCase{"OneDeclaredOneHeld", "edid-1ext-valid.bin", 1},
                                         DeclaredCase{"ThreeDeclaredOneHeld", "edid-3ext-256-held.bin", 1},
                                         DeclaredCase{"NoneDeclaredOneHeld", "edid-no-ext-256-held.bin", 0},
                                         DeclaredCase{"PartialBlock", "edid-1ext-partial.bin", 0}),
                         CaseName());

} // namespace
