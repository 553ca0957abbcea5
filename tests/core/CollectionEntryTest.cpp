// The collection's text form in both its shapes, and an entry read whole in
// any form the file commands read.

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
// The same bytes as raw rows of the newer entries.
const std::string rawTitle = "EDID (hex):\n";
const std::string rawRowA = "00ffffffffffff003e6b3412e9030000\n";
const std::string rawRowB = "011E0104A5\n";
const std::string rawRows = rawTitle + rawRowA + rawRowB;
// Decoded text whose words look like hex pairs must never be read as bytes.
const std::string decoded = "\nBlock 0, Base EDID:\n  00 11 22\nChecksum: 0x66\n";

struct DumpCase {
    const char* name;
    std::string text;
    bool wholeFile;
    std::optional<Bytes> expected;
};

class CollectionDumpTest : public testing::TestWithParam<DumpCase> {};

TEST_P(CollectionDumpTest, ReadsTheRowsBetweenTitleAndEnd)
{
    const DumpCase& c = GetParam();
    EXPECT_EQ(CollectionEntry::readText({c.text, c.wholeFile}), c.expected);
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

// The dump of the newer entries' bytes, here other bytes than the raw
// rows': the raw rows are what was read, the dump only a copy of them.
const std::string otherDump = "\n" + title + "\n00 11 22\n\n" + rule + decoded;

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
    testing::Values(
        DumpCase{"Collection", title + "\n" + rowA + rowB + "\n" + rule + decoded, true, bytesAB},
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
        // A 320-byte dump is read whole, past one address's 256 bytes.
        DumpCase{"LongerThanABlockIsReadWhole", manyRows(20), true, repeatedRowA(320)},
        DumpCase{"RawThenDump", rawRows + otherDump, true, bytesAB},
        DumpCase{"RawCrLf", crlf(rawRows + otherDump), true, bytesAB},
        DumpCase{"RawAfterBlankLines", "\n" + rawTitle + "\n" + rawRowA + rawRowB + otherDump, true, bytesAB},
        DumpCase{"RawDumpTitleWithoutBlank", rawRows + title + "00 11\n" + rule, true, bytesAB},
        DumpCase{"RawAtEndOfFile", rawRows, true, bytesAB}, DumpCase{"RawInCutFile", rawRows, false, std::nullopt},
        DumpCase{"RawEndedInCutFile", rawRows + "\n" + title, false, bytesAB},
        DumpCase{"RawRowWithSpaces", rawTitle + rowA + otherDump, true, std::nullopt},
        DumpCase{"RawRowTooLong", rawTitle + "00ffffffffffff003e6b3412e903000000\n" + otherDump, true, std::nullopt},
        DumpCase{"RawOddDigits", rawTitle + "00f\n" + otherDump, true, std::nullopt},
        DumpCase{"RawNotHex", rawTitle + "00fg\n" + otherDump, true, std::nullopt},
        DumpCase{"RawNoRows", rawTitle + otherDump, true, std::nullopt}),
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
        // Held whole: the views print the full size beside the monitor's.
        EXPECT_EQ(entry->fullSize, 256);
    }
}

std::wstring wideEntry(const std::string& id)
{
    return collectionFile("layout/Digital/Oskal Labs/OSK5678/" + id);
}

// Both forms of a 384-byte EDID are read whole, as three blocks.
TEST(CollectionEntryTest, ReadsBothFormsWhole)
{
    for (const char* id : {"1B2C3D4E5F60", "3D4E5F607182"}) {
        SCOPED_TRACE(id);
        const auto entry = CollectionEntry::load(wideEntry(id));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->size(), 384);
        EXPECT_EQ(entry->expectedSize(), 384);
        EXPECT_TRUE(entry->edidChecksumValid());
    }
}

// An entry that holds fewer blocks than it declares comes back as it is,
// for the grouping to leave out.
TEST(CollectionEntryTest, AnEntryCutShortKeepsWhatItHolds)
{
    const auto entry = CollectionEntry::load(wideEntry("4E5F60718293"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), 256);
    EXPECT_EQ(entry->expectedSize(), 384);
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
