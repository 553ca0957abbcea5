/*
 * Checks DisplayIdSectionSummary::decode on stored DisplayID blobs. Each accepted case compares
 * the decoded version, revision, product type and its name, section size, and the list of data
 * block tags. Each refused case expects an empty optional for a bad offset, a bad limit or a bad
 * header. decode takes the data, a start offset and a limit, so the last test places a section
 * three bytes into its buffer.
 */
#include "DataTestSupport.h"

#include "data/displayid/DisplayIdSectionSummary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using Tags = std::vector<std::uint8_t>;

// One accepted blob and the summary decode must return for it. An empty productTypeName means the
// type code has no name in the decoder's table, and tags lists the block tags in the order they
// appear.
struct SectionCase {
    std::string name;
    Bytes bytes;
    int version;
    int revision;
    std::uint8_t productType;
    std::optional<std::string> productTypeName;
    std::int32_t sectionSize;
    Tags tags;
};

std::vector<SectionCase> sectionCases()
{
    // Shared so the patched cases start from the same version 1.2 blob as Version12, differing
    // only where with() changes it.
    const Bytes product = blob("displayid-v12-product-block.bin");
    // NoDataBlocks expects a size of 0 with no tags. PaddingIsNoBlock expects a single tag, so
    // trailing zeros are not read as further blocks. BlockIntoTheChecksumLeftOut expects only tag
    // 0x00, so the block reaching into the checksum is not listed.
    return {
        {"Version12", product, 1, 2, 3, "standalone display", 24, {0x00}},
        {"Version20UseCase", blob("displayid-v20-product-block.bin"), 2, 0, 3, "television", 35, {0x21, 0x20}},
        {"ProductTypeBeyondTheTable", with(product, 2, {0x09}), 1, 2, 9, std::nullopt, 24, {0x00}},
        {"UseCaseBeyondTheTable",
         with(blob("displayid-v20-legacy-tag.bin"), 2, {0x09}),
         2,
         0,
         9,
         std::nullopt,
         21,
         {0x00}},
        {"NoDataBlocks", blob("displayid-empty-section.bin"), 1, 2, 3, "standalone display", 0, {}},
        // Zeros fill the section after the product block.
        {"PaddingIsNoBlock", blob("displayid-2sections-256-held.bin"), 1, 2, 3, "standalone display", 251, {0x00}},
        {"BlockIntoTheChecksumLeftOut", blob("displayid-overrun-block.bin"), 1, 2, 3, "standalone display", 22, {0x00}},
    };
}

class DisplayIdSectionSummaryTest : public testing::TestWithParam<SectionCase> {};

TEST_P(DisplayIdSectionSummaryTest, DecodesTheHeaderAndTheBlockTags)
{
    const SectionCase& expected = GetParam();
    const DisplayData data(expected.bytes);
    // Offset 0 and the data's full size as limit, so the whole buffer is one section.
    const auto section = DisplayIdSectionSummary::decode(data, 0, data.size());
    // ASSERT stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->version, expected.version);
    EXPECT_EQ(section->revision, expected.revision);
    EXPECT_EQ(section->productType, expected.productType);
    EXPECT_EQ(section->productTypeName, expected.productTypeName);
    EXPECT_EQ(section->sectionSize, expected.sectionSize);
    EXPECT_EQ(section->dataBlockTags, expected.tags);
}

INSTANTIATE_TEST_SUITE_P(Blobs, DisplayIdSectionSummaryTest, testing::ValuesIn(sectionCases()), CaseName());

// A blob, offset and limit that decode must refuse. The fields are signed so that a negative
// offset can be passed.
struct RefusedCase {
    std::string name;
    Bytes bytes;
    std::int32_t offset;
    std::int32_t limit;
};

std::vector<RefusedCase> refusedCases()
{
    const Bytes product = blob("displayid-v12-product-block.bin");
    // With size as the blob's length, size - 1 cuts the last byte off the section and size + 1
    // reaches past the data; an offset equal to the limit leaves no room for any header.
    const auto size = static_cast<std::int32_t>(product.size());
    return {
        {"LimitCutsTheSection", product, 0, size - 1},
        {"LimitPastTheData", product, 0, size + 1},
        {"NegativeOffset", product, -1, size},
        {"OffsetPastTheLimit", product, size, size},
        {"VersionBelow1", with(product, 0, {0x0F}), 0, size},
        {"PayloadOf252", blob("displayid-payload-252.bin"), 0, 257},
    };
}

class RefusedSectionTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSectionTest, NoSummary)
{
    EXPECT_FALSE(DisplayIdSectionSummary::decode(DisplayData(GetParam().bytes), GetParam().offset, GetParam().limit)
                     .has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSectionTest, testing::ValuesIn(refusedCases()), CaseName());

TEST(DisplayIdSectionSummaryTest, SectionAtAnOffset)
{
    // Three filler bytes precede the section. Decoding from offset 3 must give the same size and
    // tags as Version12, so fields are read relative to the offset.
    Bytes bytes(3, 0xAA);
    const Bytes product = blob("displayid-v12-product-block.bin");
    bytes.insert(bytes.end(), product.begin(), product.end());
    const DisplayData data(bytes);
    const auto section = DisplayIdSectionSummary::decode(data, 3, data.size());
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->sectionSize, 24);
    EXPECT_EQ(section->dataBlockTags, Tags{0x00});
}

} // namespace
