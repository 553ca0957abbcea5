/*
 * Tests DisplayData's three writers and its loader. The writers produce a dump with a titled,
 * offset-labelled table, a hex list, and raw bytes. The FileTest fixture gives each test a scratch
 * folder, and saved() runs a writer chosen by member pointer and returns the file's bytes.
 * loaded() writes the given content to a file and loads it back. The writer cases compare output
 * byte for byte; the save tests check that a failing save leaves the old target and no stray file,
 * and that a successful save leaves only the target. The load cases pin down which texts are
 * recognised and how bytes and fullSize are capped.
 */
#include "DataTestSupport.h"

#include "data/block/DisplayData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

// Bytes count up from first and wrap at 0xFF, so sequence(300) holds 0x00..0xFF and then
// 0x00..0x2B.
Bytes sequence(std::size_t size, std::uint8_t first = 0)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Title, column header, dash rule, then rows of up to 16 bytes, each led by its two-digit hex
// offset. Every line ends in CR LF, including the last.
const std::string twentyBytesDump = "DATA BYTES:\r\n"
                                    "0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
                                    "    ------------------------------------------------\r\n"
                                    "00 | 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
                                    "10 | 10 11 12 13\r\n";
// Sixteen bytes to a line, separated by single spaces with none trailing, so a full line is 47
// characters.
const std::string twentyBytesHexList = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
                                       "10 11 12 13\r\n";

using Writer = bool (DisplayData::*)(const std::wstring&) const;

// Splits a saved text file at CR LF. Text after the last CR LF fails the test and is dropped, and
// an empty file yields no lines.
std::vector<std::string> lines(const Bytes& file)
{
    std::vector<std::string> result;
    std::string text(file.begin(), file.end());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) {
            break;
        }
        result.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return result;
}

class FileTest : public testing::Test {
protected:
    // Every call writes the same file name, so each save replaces the one before, and the returned
    // bytes are exactly what the writer left on disk.
    Bytes saved(const Bytes& bytes, Writer writer)
    {
        const auto path = (folder / L"saved");
        EXPECT_TRUE((DisplayData(bytes).*writer)(path.wstring()));
        return readBytes(path);
    }

    // A load that fails is reported, but the default DisplayData is still returned so the test can
    // go on checking.
    DisplayData loaded(const Bytes& content)
    {
        const auto path = (folder / L"loaded");
        writeBytes(path, content);
        DisplayData data;
        EXPECT_TRUE(data.loadFile(path.wstring()));
        return data;
    }

    ScratchFolder folder;
};

// Writers ---------------------------------------------------------------

struct WriterCase {
    std::string name;
    Bytes bytes;
    Writer writer;
    std::string expected;
};

// An empty block still gets a dump title, header and rule, followed by one bare CR LF. Its hex
// list is a lone CR LF, and its raw file is empty. DisplayID data is titled "DISPLAYID BYTES:". A
// 17th byte starts a second hex-list line.
std::vector<WriterCase> writerCases()
{
    const std::string narrowHeader = "0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
                                     "    ------------------------------------------------\r\n";
    const Bytes emptySection = blob("displayid-empty-section.bin");
    const Bytes twenty = sequence(20);
    return {
        {"DumpOfTwentyBytes", sequence(20), &DisplayData::saveDump, twentyBytesDump},
        {"HexListOfTwentyBytes", sequence(20), &DisplayData::saveHexList, twentyBytesHexList},
        {"RawOfTwentyBytes", sequence(20), &DisplayData::saveRaw, std::string(twenty.begin(), twenty.end())},
        {"DumpOfEmptyBlock", {}, &DisplayData::saveDump, "DATA BYTES:\r\n" + narrowHeader + "\r\n"},
        {"HexListOfEmptyBlock", {}, &DisplayData::saveHexList, "\r\n"},
        {"RawOfEmptyBlock", {}, &DisplayData::saveRaw, ""},
        {"DumpOfDisplayId", emptySection, &DisplayData::saveDump,
         "DISPLAYID BYTES:\r\n" + narrowHeader + "00 | 12 00 03 00 EB\r\n"},
        {"DumpOfSixteenBytes", sequence(16, 0xF0), &DisplayData::saveDump,
         "DATA BYTES:\r\n" + narrowHeader + "00 | F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF\r\n"},
        {"HexListOfSeventeenBytes", sequence(17, 0xA0), &DisplayData::saveHexList,
         "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF\r\nB0\r\n"},
    };
}

// Mixes the fixture into the parameterised test, so each case gets saved() and its own scratch
// folder.
class WriterTest : public FileTest, public testing::WithParamInterface<WriterCase> {};

TEST_P(WriterTest, WritesTheFormatByteForByte)
{
    const WriterCase& c = GetParam();
    EXPECT_EQ(saved(c.bytes, c.writer), textBytes(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterTest, testing::ValuesIn(writerCases()), CaseName());

TEST_F(FileTest, ExampleFilesMatchTheWriters)
{
    EXPECT_EQ(saved(sequence(20), &DisplayData::saveDump), blob("data-20-bytes.dat"));
    EXPECT_EQ(saved(sequence(20), &DisplayData::saveHexList), blob("data-20-bytes.txt"));
    EXPECT_EQ(saved(blob("edid-1ext-valid.bin"), &DisplayData::saveDump), blob("edid-1ext-valid.dat"));
    EXPECT_EQ(saved(blob("edid-1ext-valid.bin"), &DisplayData::saveHexList), blob("edid-1ext-valid.txt"));
}

TEST_F(FileTest, DumpOfEdidHasEightRowsAndLoadsBack)
{
    const Bytes edid = blob("edid-no-ext-valid.bin");
    const auto text = lines(saved(edid, &DisplayData::saveDump));
    // 128 bytes make 8 rows, labelled 00 to 70, under the three leading lines. Each row is a
    // 5-character label plus 47 characters of bytes.
    ASSERT_EQ(text.size(), 11u);
    EXPECT_EQ(text[0], "EDID BYTES:");
    for (std::size_t row = 0; row < 8; ++row) {
        EXPECT_EQ(text[3 + row].substr(0, 5), std::string(1, "01234567"[row]) + "0 | ");
        EXPECT_EQ(text[3 + row].size(), 5u + 47u);
    }
    const DisplayData back = loaded(saved(edid, &DisplayData::saveDump));
    EXPECT_EQ(back.bytes, edid);
    // Loading the dump back gives the same 128 bytes and a fullSize of 128.
    EXPECT_EQ(back.fullSize, 128);
}

TEST_F(FileTest, DumpOf256BytesEndsWithRowF0)
{
    const auto text = lines(saved(sequence(256), &DisplayData::saveDump));
    // At 256 bytes the narrow layout still fits: 16 rows, the last labelled F0.
    ASSERT_EQ(text.size(), 3u + 16u);
    EXPECT_EQ(text[1].substr(0, 5), "0x   ");
    EXPECT_EQ(text.back().substr(0, 5), "F0 | ");
}

TEST_F(FileTest, DumpOfMoreThan256BytesUsesTheWideLayout)
{
    const auto text = lines(saved(sequence(300), &DisplayData::saveDump));
    // 300 bytes need 19 rows, so offsets take four digits, and the header and rule shift by two
    // columns. The last row, at 0x120 = 288, holds the 12 bytes 288..299, which sequence() made
    // 0x20..0x2B.
    ASSERT_EQ(text.size(), 3u + 19u);
    EXPECT_EQ(text[1], "0x     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(text[2], "      " + std::string(48, '-'));
    EXPECT_EQ(text[3].substr(0, 7), "0000 | ");
    EXPECT_EQ(text[4].substr(0, 7), "0010 | ");
    EXPECT_EQ(text.back(), "0120 | 20 21 22 23 24 25 26 27 28 29 2A 2B");
}

TEST_F(FileTest, HexListOf256BytesIs16LinesOf47Characters)
{
    const auto text = lines(saved(sequence(256), &DisplayData::saveHexList));
    ASSERT_EQ(text.size(), 16u);
    for (const std::string& line : text) {
        EXPECT_EQ(line.size(), 47u);
    }
}

TEST_F(FileTest, SavingReplacesALongerFileCompletely)
{
    const auto path = (folder / L"replaced.bin");
    writeBytes(path, Bytes(1000, 0x77));
    // The old 1000-byte file must be truncated to the three new bytes, not overwritten only at its
    // start.
    EXPECT_TRUE(DisplayData(sequence(3)).saveRaw(path.wstring()));
    EXPECT_EQ(readBytes(path), sequence(3));
}

TEST_F(FileTest, SavingChangesNotTheBlock)
{
    // fullSize is set apart from the byte count to show that saving reads both but changes
    // neither.
    DisplayData data(blob("edid-damaged-header.bin"));
    data.fullSize = 300;
    const auto path = (folder / L"unchanged").wstring();
    EXPECT_TRUE(data.saveRaw(path));
    EXPECT_TRUE(data.saveDump(path));
    EXPECT_TRUE(data.saveHexList(path));
    EXPECT_EQ(data.bytes, blob("edid-damaged-header.bin"));
    EXPECT_EQ(data.fullSize, 300);
}

// A failed save must not cost the user the file it was to replace -------

const std::vector<std::pair<std::string, Writer>> writers = {
    {"raw", &DisplayData::saveRaw}, {"dump", &DisplayData::saveDump}, {"hex list", &DisplayData::saveHexList}};

TEST_F(FileTest, SaveIntoMissingFolderFails)
{
    const auto path = (folder / L"missing") / L"file.bin";
    for (const auto& [name, writer] : writers) {
        EXPECT_FALSE((DisplayData(sequence(20)).*writer)(path.wstring())) << name;
    }
    // Saving must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder / L"missing"));
}

TEST_F(FileTest, SaveOverAFolderFailsAndLeavesNothingBehind)
{
    const auto target = (folder / L"folder.bin");
    std::filesystem::create_directory(target);
    writeBytes(target / L"inside", sequence(4));
    for (const auto& [name, writer] : writers) {
        // Each writer fails on a directory target. The directory and its file stay intact, and the
        // scratch folder holds no other entry afterwards.
        EXPECT_FALSE((DisplayData(sequence(20)).*writer)(target.wstring())) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(readBytes(target / L"inside"), sequence(4));
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename());
    }
    EXPECT_EQ(left, std::vector<std::filesystem::path>{L"folder.bin"}) << "the temporary file must be gone";
}

// The new content went to <target>.oskal-tmp first; each save now makes a
// file of a new name, so a folder of the old name stops none.
TEST_F(FileTest, AFolderNamedLikeTheOldTemporaryStopsNoSave)
{
    const auto target = (folder / L"monitor.bin");
    writeBytes(target, blob("edid-1ext-valid.bin"));
    std::filesystem::create_directory(folder / L"monitor.bin.oskal-tmp");
    for (const auto& [name, writer] : writers) {
        EXPECT_TRUE((DisplayData(sequence(20)).*writer)(target.wstring())) << name;
    }
    // The hex list is the last entry in writers, so its output is what remains in the target.
    EXPECT_EQ(readBytes(target), textBytes(twentyBytesHexList));
    // Nothing was written into the folder that bears the old temporary name.
    EXPECT_TRUE(std::filesystem::is_empty(folder / L"monitor.bin.oskal-tmp"));
}

#ifndef _WIN32
// Where root saves into a folder others may write, a link planted at the
// name the temporary file had would have let the save write through it into
// any file. Making a link on Windows takes a privilege users lack; the
// save's CREATE_NEW fails on any name that exists all the same.
TEST_F(FileTest, ALinkAtTheOldTemporaryNameIsNotFollowed)
{
    const auto target = (folder / L"monitor.bin");
    const auto victim = (folder / L"victim");
    writeBytes(victim, textBytes("keep"));
    std::filesystem::create_symlink(victim, folder / L"monitor.bin.oskal-tmp");
    for (const auto& [name, writer] : writers) {
        EXPECT_TRUE((DisplayData(sequence(20)).*writer)(target.wstring())) << name;
        // After each save the link's target still reads "keep".
        EXPECT_EQ(readBytes(victim), textBytes("keep")) << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / L"monitor.bin.oskal-tmp"));
    // The save put a regular file at the target instead of turning it into a link.
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(readBytes(target), textBytes(twentyBytesHexList));
}
#endif

TEST_F(FileTest, SuccessfulSaveLeavesOnlyTheTarget)
{
    const auto target = (folder / L"only.txt");
    writeBytes(target, sequence(5));
    ASSERT_TRUE(DisplayData(sequence(20)).saveHexList(target.wstring()));
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename());
    }
    // After a successful save the target is the only entry, so no temporary file is left.
    EXPECT_EQ(left, std::vector<std::filesystem::path>{L"only.txt"});
    EXPECT_EQ(readBytes(target), textBytes(twentyBytesHexList));
}

// The wide name is passed as it is; natively it must not depend on the
// process locale, which is the C locale in these tests.
TEST_F(FileTest, NonAsciiFileNamesSaveAndLoad)
{
    // The path is given as a wide string. The name on disk is compared below as UTF-8 bytes, so
    // any conversion through the C locale would show as a mismatch.
    const std::wstring path = folder.path().wstring() + L"/Bildschirm-\u00e4\u00f6\u00fc-\u65e5\u672c.bin";
    const std::u8string utf8Name = u8"Bildschirm-\u00e4\u00f6\u00fc-\u65e5\u672c.bin";
    const std::string name(utf8Name.begin(), utf8Name.end());
    const Bytes edid = blob("edid-1ext-valid.bin");
    for (const auto& [format, writer] : writers) {
        ASSERT_TRUE((DisplayData(edid).*writer)(path)) << format;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::u8string found = entry.path().filename().u8string();
            names.emplace_back(found.begin(), found.end());
        }
        // Each writer replaces the same file, so the folder holds exactly one entry.
        EXPECT_EQ(names, std::vector<std::string>{name}) << format << ": the file carries the name as given";
        DisplayData data;
        ASSERT_TRUE(data.loadFile(path)) << format;
        EXPECT_EQ(data.bytes, edid) << format;
    }
}

// Loading ---------------------------------------------------------------

struct LoadCase {
    std::string name;
    Bytes file;
    Bytes bytes;
    std::int32_t fullSize;
};

Bytes fromText(const std::string& text)
{
    return textBytes(text);
}

// Each byte becomes two uppercase hex digits and a space, all on one line with a trailing space;
// 300 bytes give 900 characters.
std::string hexListOf(const Bytes& bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        static constexpr char digits[] = "0123456789ABCDEF";
        text += digits[b >> 4];
        text += digits[b & 0xF];
        text += ' ';
    }
    return text;
}

std::vector<LoadCase> loadCases()
{
    const Bytes edid = blob("edid-1ext-valid.bin");
    const Bytes header = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    const Bytes threeBytes = {0x00, 0xFF, 0xFF};
    const Bytes unrecognised300 = blob("data-300-bytes.bin");
    const Bytes first256(unrecognised300.begin(), unrecognised300.begin() + 256);
    const Bytes edidNoExt = blob("edid-no-ext-256-held.bin");
    const Bytes edidBase(edidNoExt.begin(), edidNoExt.begin() + 128);
    const Bytes shortRow = fromText("DATA\n\n\n00 | 01 02\n02 | 03\n");
    // Text that is not recognised loads raw, with fullSize equal to the file's length (e.g. 6 for
    // "00 ,FF"). Only ASCII space, tab, CR, LF, VT and FF separate tokens, and the bytes 0xA0,
    // 0x85 and 0xB7 make the text raw. A comma, semicolon or dash must follow a token directly.
    // Past 256 bytes, both raw and hex-list loads keep the first 256 and report 257. A hex-list
    // load reads no further than byte 257, so trailing garbage is ignored. A 256-byte EDID whose
    // base block declares no extension is cut to 128.
    return {
        {"DumpFile", blob("edid-1ext-valid.dat"), edid, 256},
        {"HexListFile", blob("edid-1ext-valid.txt"), edid, 256},
        {"RawFile", edid, edid, 256},
        {"DumpExample", blob("data-20-bytes.dat"), sequence(20), 20},
        {"HexListExample", blob("data-20-bytes.txt"), sequence(20), 20},
        {"PrefixedWithCommas", blob("hexlist-prefixed-commas.txt"), threeBytes, 3},
        {"PrefixedNoSpaces", fromText("0x00,0xFF,0xFF"), threeBytes, 3},
        {"PrefixedUppercaseX", fromText("0X00 0XFF 0Xff"), threeBytes, 3},
        {"PrefixedLowercase", fromText("0x00, 0xff, 0xff"), threeBytes, 3},
        {"RunWithoutSeparators", blob("hexlist-run-no-separators.txt"), header, 8},
        {"AllWhitespaceKinds", fromText(" \t00\r\n\v\fFF\r\nFF"), threeBytes, 3},
        {"SemicolonsAndDashes", fromText("00;FF-FF;"), threeBytes, 3},
        {"PunctuationAfterSpaceIsNoSeparator", fromText("00 ,FF"), fromText("00 ,FF"), 6},
        {"OddDigitLoadsRaw", blob("hexlist-odd-digit.txt"), blob("hexlist-odd-digit.txt"), 9},
        {"LonePrefixLoadsRaw", fromText("00 0x"), fromText("00 0x"), 5},
        {"NoBreakSpaceIsNoWhitespace", Bytes{'0', '0', 0xA0, 'F', 'F'}, Bytes{'0', '0', 0xA0, 'F', 'F'}, 5},
        {"NextLineIsNoWhitespace", Bytes{'0', '0', 0x85, 'F', 'F'}, Bytes{'0', '0', 0x85, 'F', 'F'}, 5},
        {"MiddleDotIsNoSeparator", Bytes{'0', '0', 0xB7, 'F', 'F'}, Bytes{'0', '0', 0xB7, 'F', 'F'}, 5},
        {"HexListOver256Bytes", fromText(hexListOf(unrecognised300)), first256, 257},
        {"HexListGarbageAfter257Bytes", fromText(hexListOf(unrecognised300).substr(0, 257 * 3) + "not read"), first256,
         257},
        {"DumpLowercaseTitle", blob("dump-lowercase-title.dat"), Bytes{0x0A, 0x0B, 0x0C}, 3},
        {"DumpTitleWithColonLoadsRaw", blob("dump-title-colon.dat"), blob("dump-title-colon.dat"), 45},
        {"DumpBadOffsetLoadsRaw", blob("dump-bad-offset.dat"), blob("dump-bad-offset.dat"), 193},
        {"DumpEmptyLastRowLoadsRaw", blob("dump-empty-last-row.dat"), blob("dump-empty-last-row.dat"), 235},
        {"DumpFreeSpacing", fromText("Edid\n0x\n--\n 00|00 01\t02   03\n"), Bytes{0, 1, 2, 3}, 4},
        {"DumpLongOffsets",
         fromText("DATA\r\n\r\n\r\n" + std::string("000000 | ") + hexListOf(sequence(16)) + "\r\n"
                  + "0000000010 | 10\r\n"),
         sequence(17), 17},
        {"DumpWithoutFinalLineBreak", fromText("DISPLAYID BYTES:\r\nx\r\ny\r\n00 | 12 00 03 00 EB"),
         blob("displayid-empty-section.bin"), 5},
        {"DumpShortRowLoadsRaw", shortRow, shortRow, static_cast<std::int32_t>(shortRow.size())},
        {"RawOver256Bytes", unrecognised300, first256, 257},
        {"RawEdidTrimmedToDeclaredSize", edidNoExt, edidBase, 128},
        {"EmptyFile", {}, {}, 0},
    };
}

class LoadTest : public FileTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, RecognisesFormatAndLimits)
{
    const LoadCase& c = GetParam();
    // loaded() always writes to the same file name, so each case replaces the previous file.
    const DisplayData data = loaded(c.file);
    EXPECT_EQ(data.bytes, c.bytes);
    EXPECT_EQ(data.fullSize, c.fullSize);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadTest, testing::ValuesIn(loadCases()), CaseName());

TEST_F(FileTest, LoadReplacesThePreviousBlock)
{
    DisplayData data(blob("edid-1ext-valid.bin"));
    data.fullSize = 256;
    const auto path = (folder / L"three.txt");
    writeBytes(path, blob("hexlist-prefixed-commas.txt"));
    ASSERT_TRUE(data.loadFile(path.wstring()));
    EXPECT_EQ(data.bytes, (Bytes{0x00, 0xFF, 0xFF}));
    // Loading replaces both the bytes and fullSize, not only the first bytes.
    EXPECT_EQ(data.fullSize, 3);
}

TEST_F(FileTest, FailedLoadLeavesTheBlock)
{
    const auto folderPath = (folder / L"a-folder");
    std::filesystem::create_directory(folderPath);
    // Neither a missing file nor a directory can be loaded, and either failure must leave the
    // previous block and fullSize as they were.
    for (const auto& path : {(folder / L"missing.bin"), folderPath}) {
        DisplayData data(blob("edid-1ext-valid.bin"));
        data.fullSize = 256;
        EXPECT_FALSE(data.loadFile(path.wstring())) << path.string();
        EXPECT_EQ(data.bytes, blob("edid-1ext-valid.bin"));
        EXPECT_EQ(data.fullSize, 256);
    }
}

// The text readers look only at the start of a file; text that goes on
// past it is taken as raw bytes rather than scanned to its end.
TEST_F(FileTest, TextReadersStopAtTheScanLimit)
{
    const Bytes within = fromText(std::string(60000, ' ') + "00 FF");
    // 60,000 spaces then "00 FF" is still within the scan limit and loads as a hex list. 70,000
    // spaces is past it, so the file loads raw: 256 spaces and a fullSize of 257.
    EXPECT_EQ(loaded(within).bytes, (Bytes{0x00, 0xFF}));
    const DisplayData beyond = loaded(fromText(std::string(70000, ' ') + "00 FF"));
    EXPECT_EQ(beyond.bytes, Bytes(256, ' '));
    EXPECT_EQ(beyond.fullSize, 257);
}

TEST_F(FileTest, HugeSparseFileLoadsQuickly)
{
    // The runner leaves this test out where qemu's user-mode emulator runs
    // the 32-bit processes: that emulator hangs or crashes in the 4 GiB
    // truncate, which neither a real 32-bit kernel nor Windows does.
    const auto path = (folder / L"huge.bin");
    // resize_file needs an existing file, so an empty one is made first.
    writeBytes(path, {});
    std::error_code error;
    // 4 << 30 bytes is 4 GiB; the error_code overload turns a failure into a skip rather than an
    // exception.
    std::filesystem::resize_file(path, std::uintmax_t{4} << 30, error);
    if (error) {
        GTEST_SKIP() << "no 4 GiB file here: " << error.message();
    }
    const auto start = std::chrono::steady_clock::now();
    DisplayData data;
    ASSERT_TRUE(data.loadFile(path.wstring()));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Only the first 256 zero bytes are taken and fullSize is capped at 257. Under two seconds
    // shows the loader did not read or scan the whole file.
    EXPECT_EQ(data.bytes, Bytes(256, 0x00));
    EXPECT_EQ(data.fullSize, 257);
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

} // namespace
