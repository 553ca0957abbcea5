// The collection's text form, and an entry read in any form the file
// commands read.

#include "data/collection/CollectionEntry.h"
#include "core/DataTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace DataTestSupport;

namespace {

const std::string rowA = "00 ff ff ff ff ff ff 00 3e 6b 34 12 e9 03 00 00\n";
const std::string rowB = "01 1E 01 04 A5\n";
const Bytes bytesAB = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x3E, 0x6B, 0x34,
                       0x12, 0xE9, 0x03, 0x00, 0x00, 0x01, 0x1E, 0x01, 0x04, 0xA5};
const std::string title = "edid-decode (hex):\n";
const std::string rule = "----------------\n";
// Decoded text whose words look like hex pairs must never be read as bytes.
const std::string decoded = "\nBlock 0, Base EDID:\n  00 11 22\nChecksum: 0x66\n";

struct DumpCase {
    const char* name;
    std::string text;
    bool wholeFile;
    std::optional<Bytes> expected;
};

class CollectionDumpTest : public testing::TestWithParam<DumpCase> {};

TEST_P(CollectionDumpTest, ReadsTheRowsBetweenTitleAndRule)
{
    const DumpCase& c = GetParam();
    EXPECT_EQ(CollectionEntry::readHexDump({c.text, c.wholeFile}), c.expected);
}

std::string crlf(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return result;
}

std::string manyRows(std::size_t rows)
{
    std::string text = title;
    for (std::size_t i = 0; i < rows; ++i) {
        text += rowA;
    }
    return text + rule;
}

Bytes repeatedRowA(std::size_t count)
{
    Bytes bytes;
    while (bytes.size() < count) {
        bytes.push_back(bytesAB[bytes.size() % 16]);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionDumpTest,
    testing::Values(DumpCase{"Collection", title + "\n" + rowA + rowB + "\n" + rule + decoded, true, bytesAB},
                    DumpCase{"CrLf", crlf(title + "\n" + rowA + rowB + "\n" + rule + decoded), true, bytesAB},
                    DumpCase{"BlankLinesBeforeTitle", "\n  \n" + title + rowA + rowB + rule, true, bytesAB},
                    DumpCase{"NoRuleAtEndOfFile", title + rowA + rowB, true, bytesAB},
                    DumpCase{"NoRuleInCutFile", title + rowA + rowB, false, std::nullopt},
                    DumpCase{"RuleInCutFile", title + rowA + rowB + rule + "Block 0", false, bytesAB},
                    DumpCase{"TextBeforeTitle", "EDID of my monitor\n" + title + rowA + rule, true, std::nullopt},
                    DumpCase{"OtherTitle", "edid-decode (hex)\n" + rowA + rule, true, std::nullopt},
                    DumpCase{"NoRows", title + "\n" + rule + decoded, true, std::nullopt},
                    DumpCase{"NotAPair", title + "00 ff 0g\n" + rule, true, std::nullopt},
                    DumpCase{"ThreeDigits", title + "00 ff 001\n" + rule, true, std::nullopt},
                    DumpCase{"LoneDigit", title + "00 ff f\n" + rule, true, std::nullopt},
                    DumpCase{"PairsWithoutSpace", title + "00ff\n" + rule, true, std::nullopt},
                    DumpCase{"LongerThanABlockKeeps", manyRows(20), true, repeatedRowA(257)}),
    CaseName());

std::wstring collectionFile(const std::string& name)
{
    return (dataDir() / "collection" / name).wstring();
}

TEST(CollectionEntryTest, LoadsEveryFormOfTheSameEdid)
{
    const auto raw = CollectionEntry::load(collectionFile("loose/a-2001.bin"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->size(), 256);
    EXPECT_TRUE(raw->edidChecksumValid());
    for (const char* name :
         {"loose/sub/a-2002.txt", "loose/sub/deeper/a-2003", "layout/Digital/Oskal Labs/OSK1234/1A2B3C4D5E6F"}) {
        SCOPED_TRACE(name);
        const auto entry = CollectionEntry::load(collectionFile(name));
        ASSERT_TRUE(entry);
        // The serial apart, the bytes of the one EDID.
        EXPECT_EQ(Bytes(entry->bytes.begin() + 16, entry->bytes.begin() + 108),
                  Bytes(raw->bytes.begin() + 16, raw->bytes.begin() + 108));
        EXPECT_EQ(entry->size(), 256);
    }
}

TEST(CollectionEntryTest, AnEmptyOrMissingFileIsNoEntry)
{
    EXPECT_FALSE(CollectionEntry::load(collectionFile("loose/empty.bin")));
    EXPECT_FALSE(CollectionEntry::load(collectionFile("loose/missing.bin")));
}

// A longer dump is trimmed to what the EDID declares, as a loaded file is.
TEST(CollectionEntryTest, TrimsToTheDeclaredSize)
{
    const ScratchFolder folder;
    std::string text = title;
    const Bytes edid = blob("edid-no-ext-256-held.bin");
    for (std::size_t row = 0; row < edid.size(); row += 16) {
        for (std::size_t i = row; i < row + 16; ++i) {
            static constexpr char digits[] = "0123456789abcdef";
            text += std::string{digits[edid[i] >> 4], digits[edid[i] & 0xF], ' '};
        }
        text += "\n";
    }
    writeBytes(folder / "entry", textBytes(text + rule));
    const auto entry = CollectionEntry::load((folder / "entry").wstring());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->bytes, Bytes(edid.begin(), edid.begin() + 128));
}

} // namespace
