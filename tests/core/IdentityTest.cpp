/*
 * Checks how DisplayData reads a product ID and a product name from EDID and DisplayID blocks,
 * case by case from a table of stored blobs and byte-patched copies. Each case is queried into a
 * narrow and a wide string, which must agree on found-or-not and on characters. It is queried once
 * more into strings that already hold text, which a missing value must leave as they were. Wide
 * output is compared with the narrow expectation widened byte by byte, so high bytes must come out
 * as the Latin-1 code points of the same value.
 */
#include "DataTestSupport.h"

#include "data/block/DisplayData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

// The expected ID and name; nullopt means the query must report that nothing was found.
struct IdentityCase {
    std::string name;
    Bytes bytes;
    std::optional<std::string> productId;
    std::optional<std::string> productName;
};

// Descriptor 3 of the EDID blobs holds the product name; these replace it.
constexpr std::size_t nameDescriptor = 90;

// Patched copies of one valid EDID change just the field each row names. EDID packs the
// manufacturer into bytes 8-9, high byte first, as three 5-bit letters of '@' plus the field. So
// 0x0443 splits into 1, 2, 3 and gives ABC, 0xFFFF gives 31s and ___, and bit 15 is dropped, so
// 0x8443 is ABC too. Bytes 10-11 hold the product code low byte first, so EF BE prints as BEEF.
std::vector<IdentityCase> identityCases()
{
    const Bytes edid = blob("edid-no-ext-valid.bin");
    // The name text starts 5 bytes into its descriptor. It ends at a line feed or a zero byte and
    // keeps the spaces before the line feed; a line feed at once gives an empty but present name.
    // OUI IDs print the three manufacturer bytes in hex before the code, so 'X', 0x80, 'Z' give
    // 58805A then BEEF. A 4-byte product payload gives neither value, and an 11-byte one gives an
    // ID but no name.
    return {
        {"EdidNameWithLineFeedAndSpaces", edid, "OSK1234", "OSKAL TEST"},
        {"EdidManufacturerAndCodeExample", with(edid, 8, {0x04, 0x43, 0x34, 0x12}), "ABC1234", "OSKAL TEST"},
        {"EdidManufacturerZero", blob("edid-manufacturer-zero.bin"), "@@@1234", "OSKAL TEST"},
        {"EdidManufacturerFieldsAbove26", with(edid, 8, {0xFF, 0xFF}), "___1234", "OSKAL TEST"},
        {"EdidBit15Ignored", with(edid, 8, {0x84, 0x43}), "ABC1234", "OSKAL TEST"},
        {"EdidProductCodeUppercaseHex", with(edid, 10, {0xEF, 0xBE}), "OSKBEEF", "OSKAL TEST"},
        {"EdidName13Chars", blob("edid-name-13-chars.bin"), "OSK1234", "OSKAL MONITOR"},
        {"EdidNameEndsAtZero", with(edid, nameDescriptor + 5, {'A', 'B', 0x00, 'C'}), "OSK1234", "AB"},
        {"EdidNameKeepsTrailingSpaces", with(edid, nameDescriptor + 5, {'A', ' ', ' ', 0x0A}), "OSK1234", "A  "},
        {"EdidNameEmpty", with(edid, nameDescriptor + 5, {0x0A}), "OSK1234", ""},
        {"EdidNameHighBytes", with(edid, nameDescriptor + 5, {0xE4, 0xFF, 0x0A}), "OSK1234", "\xE4\xFF"},
        {"EdidDataStringOnly", blob("edid-name-fe-only.bin"), "OSK1234", "OSKAL DATA"},
        {"EdidNoName", blob("edid-no-name.bin"), "OSK1234", std::nullopt},
        {"EdidNotDisplayDescriptorSkipped", blob("edid-name-fake-descriptor.bin"), "OSK1234", "MONITOR"},
        {"EdidDamagedHeader", blob("edid-damaged-header.bin"), "OSK1234", "OSKAL TEST"},
        {"DisplayIdPnpId", blob("displayid-v12-product-block.bin"), "XYZBEEF", "OSKAL DID"},
        {"DisplayIdTag20InVersion1", blob("displayid-v12-oui-tag20.bin"), "58595ABEEF", "OSKAL DID"},
        {"DisplayIdVersion2Oui", blob("displayid-v20-product-block.bin"), "001B2C5678", "OSKAL V2"},
        {"DisplayIdVersion2LegacyTag", blob("displayid-v20-legacy-tag.bin"), "ABC0042", "LEGACY"},
        {"DisplayIdUnprintableManufacturer", with(blob("displayid-v12-product-block.bin"), 7, {'X', 0x80, 'Z'}),
         "58805ABEEF", "OSKAL DID"},
        {"DisplayIdPayload4", blob("displayid-product-payload4.bin"), std::nullopt, std::nullopt},
        {"DisplayIdPayload11", blob("displayid-product-payload11.bin"), "XYZBEEF", std::nullopt},
        {"DisplayIdNameLongerThanPayload", blob("displayid-short-name.bin"), "XYZBEEF", "SHORT"},
        {"DisplayIdEmptySection", blob("displayid-empty-section.bin"), std::nullopt, std::nullopt},
        {"DisplayIdOverrun", blob("displayid-overrun-block.bin"), std::nullopt, std::nullopt},
        {"Unrecognised", blob("data-300-bytes.bin"), std::nullopt, std::nullopt},
        {"Empty", {}, std::nullopt, std::nullopt},
    };
}

// Widens through unsigned char so bytes above 0x7F become U+0080 to U+00FF; a plain char cast
// could sign-extend them to negative values instead.
std::wstring widened(const std::string& text)
{
    std::wstring wide;
    for (const char c : text) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

class IdentityTest : public testing::TestWithParam<IdentityCase> {};

// One identity query asked for its 8-bit and its wide text: both answer
// alike and carry the same characters.
template <class Query>
void expectBothForms(const Query& query, const std::optional<std::string>& expected)
{
    // Both outputs start empty, so a miss must leave them empty, matching value_or("") below.
    std::string narrow;
    std::wstring wide;
    EXPECT_EQ(query(narrow), expected.has_value());
    EXPECT_EQ(query(wide), expected.has_value());
    EXPECT_EQ(narrow, expected.value_or(""));
    EXPECT_EQ(wide, widened(expected.value_or("")));
}

TEST_P(IdentityTest, ProductIdInBothForms)
{
    const DisplayData data(GetParam().bytes);
    // The generic lambda lets one call reach both productId overloads, chosen by the type of the
    // output it is given.
    expectBothForms([&](auto& out) { return data.productId(out); }, GetParam().productId);
}

TEST_P(IdentityTest, ProductNameInBothForms)
{
    const DisplayData data(GetParam().bytes);
    expectBothForms([&](auto& out) { return data.productName(out); }, GetParam().productName);
}

// A missing text leaves what the caller passed; a found one replaces it.
TEST_P(IdentityTest, OutputTouchedOnlyWhenFound)
{
    const IdentityCase& c = GetParam();
    const DisplayData data(c.bytes);
    // Seeding both outputs with text makes an untouched output show as "previous".
    std::string id = "previous";
    std::wstring name = L"previous";
    data.productId(id);
    data.productName(name);
    EXPECT_EQ(id, c.productId.value_or("previous"));
    EXPECT_EQ(name, widened(c.productName.value_or("previous")));
}

INSTANTIATE_TEST_SUITE_P(Blocks, IdentityTest, testing::ValuesIn(identityCases()), CaseName());

// Spells the code points out: E4, FF and 80 map to U+00E4, U+00FF and U+0080 with their values
// unchanged.
TEST(IdentityWideTest, HighBytesWidenToLatin1CodePoints)
{
    const Bytes edid = with(blob("edid-no-ext-valid.bin"), nameDescriptor + 5, {0xE4, 0xFF, 0x80, 0x0A});
    std::wstring name;
    ASSERT_TRUE(DisplayData(edid).productName(name));
    EXPECT_EQ(name, (std::wstring{L'\u00E4', L'\u00FF', L'\u0080'}));
}

} // namespace
