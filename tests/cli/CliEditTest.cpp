// oskal-cli edit in-process on the blobs of tests/data: its words, its exit
// codes, and what it writes or leaves unwritten.

#include "CliRun.h"

#include "core/DataTestSupport.h"
#include "data/block/DisplayData.h"
#include "data/edid/EdidBaseSummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

std::wstring wide(const std::filesystem::path& path)
{
    return path.wstring();
}

// The valid base-only EDID blob that most tests edit.
std::wstring input()
{
    return wide(dataDir() / "edid-no-ext-valid.bin");
}

// Builds "edit IN -o FOLDER/OUT" followed by the edits in the order given, and runs the tool
// in-process. The output name defaults to out.bin.
CliRun edit(const ScratchFolder& folder, std::vector<std::wstring> edits, const std::wstring& out = L"out.bin")
{
    std::vector<std::wstring> words = {L"edit", input(), L"-o", wide(folder / out)};
    words.insert(words.end(), edits.begin(), edits.end());
    return CliRun::run(words);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CliEditTest, ReportsEachChangeInInfosWordsAndWritesTheResult)
{
    ScratchFolder folder;
    // Each option is echoed on its own line, followed by an indented "old -> new" line for each
    // value that changed.
    const CliRun run = edit(folder, {L"--serial", L"42", L"--name", L"LEFT"});
    ASSERT_EQ(run.exitCode, ExitCode::success) << run.err;
    EXPECT_EQ(run.out,
              "--serial 42\n"
              "  serial number: 1 -> 42\n"
              "--name LEFT\n"
              "  monitor name: OSKAL TEST -> LEFT\n");
    const auto summary = EdidBaseSummary::decode(DisplayData(readBytes(folder / "out.bin")));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->serialNumber, 42u);
    EXPECT_EQ(summary->monitorName, "LEFT");
    // The edit must leave a valid checksum after changing the bytes.
    EXPECT_TRUE(DisplayData(readBytes(folder / "out.bin")).edidChecksumValid());
}

TEST(CliEditTest, AppliesTheEditsInTheOrderGiven)
{
    ScratchFolder folder;
    // Edits apply in order, so the later --name wins.
    ASSERT_EQ(edit(folder, {L"--name", L"FIRST", L"--name", L"SECOND"}).exitCode, ExitCode::success);
    EXPECT_EQ(EdidBaseSummary::decode(DisplayData(readBytes(folder / "out.bin")))->monitorName, "SECOND");
}

TEST(CliEditTest, OutputFormatFollowsTheExtension)
{
    ScratchFolder folder;
    // The ".txt" extension makes the output text. loadFile must read it back, and its size differs
    // from the 128 raw bytes.
    ASSERT_EQ(edit(folder, {L"--serial", L"7"}, L"out.txt").exitCode, ExitCode::success);
    DisplayData written;
    ASSERT_TRUE(written.loadFile(wide(folder / "out.txt")));
    EXPECT_EQ(EdidBaseSummary::decode(written)->serialNumber, 7u);
    EXPECT_NE(readBytes(folder / "out.txt").size(), 128u) << "text, not raw bytes";
}

TEST(CliEditTest, DryRunPrintsTheChangesAndWritesNothing)
{
    ScratchFolder folder;
    // --rgb-only changes two bytes that info does not show. With --dry-run, no output file may
    // appear.
    const CliRun run = edit(folder, {L"--rgb-only", L"--dry-run"});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    EXPECT_EQ(run.out, "--rgb-only\n  2 bytes changed in what info does not show.\nDry run: nothing written.\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST(CliEditTest, AnEditThatChangesNothingSaysSo)
{
    ScratchFolder folder;
    // The blob's serial is already 1. The output is still written, byte for byte equal to the
    // input.
    const CliRun run = edit(folder, {L"--serial", L"1"});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    EXPECT_EQ(run.out, "--serial 1\n  Nothing to change.\n");
    EXPECT_EQ(readBytes(folder / "out.bin"), blob("edid-no-ext-valid.bin"));
}

struct RefusalCase {
    std::string name;
    std::vector<std::wstring> edits;
    std::string error;
};

TEST(CliEditTest, BadValuesAndImpossibleEditsWriteNothing)
{
    // 4294967295 is the largest 32-bit value; one more is refused. In NameTooLong, the accepted
    // --serial before the bad --name still leaves no file. NoRoom relies on the input blob having
    // no free descriptor and no CTA-861 block.
    const std::vector<RefusalCase> cases = {
        {"SerialNotANumber", {L"--serial", L"12a"}, "--serial: --serial takes a number from 0 to 4294967295.\n"},
        {"SerialTooLarge", {L"--serial", L"4294967296"}, "--serial: --serial takes a number from 0 to 4294967295.\n"},
        {"NameTooLong",
         {L"--serial", L"5", L"--name", L"FOURTEEN CHARS"},
         "--name: The text is longer than the 13 characters a descriptor holds. Nothing written.\n"},
        {"NameNotAscii",
         {L"--name", L"CAF\u00c9"},
         "--name: The text holds a character that is not printable ASCII. Nothing written.\n"},
        {"UnknownMode",
         {L"--remove-mode", L"1280x720@60"},
         "--remove-mode: No detailed or standard timing has this mode. Nothing written.\n"},
        {"BadMode",
         {L"--add-mode", L"1920x1080"},
         "--add-mode: A mode is WIDTHxHEIGHT@HZ in whole numbers, e.g. 1920x1080@60.\n"},
        {"BadFormula", {L"--add-mode", L"1920x1080@60:gtf"}, "--add-mode: The timing formula is cvt, rb or rb2.\n"},
        {"NoRoom",
         {L"--add-mode", L"2560x1440@60"},
         "--add-mode: No room for another detailed timing: the base block has no unused descriptor and no CTA-861 "
         "block has 18 bytes free. Nothing written.\n"},
        {"RangeSyntax",
         {L"--range", L"48-144"},
         "--range: --range takes V1-V2:H1-H2 or V1-V2:H1-H2:MHZ, e.g. 48-144:30-160:600.\n"},
        {"RangeValue",
         {L"--range", L"48-600:30-160"},
         "--range: Range limits go from 1 to 510, the lower one first. Nothing written.\n"},
        {"NoExtension",
         {L"--drop-extension", L"1"},
         "--drop-extension: There is no such extension block. Nothing written.\n"},
        {"ProductId",
         {L"--product-id", L"AB12345"},
         "--product-id: A product ID is three letters and four hexadecimal digits, e.g. ABC1234. Nothing written.\n"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that a file left by one case cannot satisfy another
        // case's check.
        ScratchFolder folder;
        const CliRun run = edit(folder, c.edits);
        EXPECT_EQ(run.exitCode, ExitCode::failure);
        EXPECT_EQ(run.err, c.error);
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
    }
}

// A product ID is read with the other values, before any change is made
// and reported, and keeps the words of a refused change.
TEST(CliEditTest, ABadProductIdStopsBeforeAnyChangeIsMade)
{
    ScratchFolder folder;
    const CliRun run = edit(folder, {L"--name", L"X", L"--product-id", L"AB12345"});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    // Standard output is empty even though --name comes first. The product ID is checked before
    // the name change is made or reported.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err,
        "--product-id: A product ID is three letters and four hexadecimal digits, e.g. ABC1234. Nothing written.\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST(CliEditTest, RefusesDataThatIsNotAnEdid)
{
    ScratchFolder folder;
    // A 300-byte blob that is not an EDID.
    const std::wstring other = wide(dataDir() / "data-300-bytes.bin");
    const CliRun run = CliRun::run({L"edit", other, L"-o", wide(folder / "out.bin"), L"--serial", L"1"});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_TRUE(contains(run.err, "Data is not a valid EDID.")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST(CliEditTest, UsageErrors)
{
    // Each case must exit with the usage code. The check looks for the error within standard error
    // rather than matching it whole.
    const std::vector<std::pair<std::vector<std::wstring>, std::string>> cases = {
        {{L"edit", L"in.bin", L"-o", L"out.bin"}, "oskal-cli: The command edit needs at least one change to make."},
        {{L"edit", L"in.bin", L"--serial", L"1"}, "oskal-cli: The command edit needs -o OUT"},
        {{L"edit", L"in.bin", L"-o", L"out.bin", L"--name"}, "oskal-cli: The option --name needs a value."},
        {{L"convert", L"in.bin", L"-o", L"out.bin", L"--rgb-only"},
         "oskal-cli: The command convert has no option --rgb-only."},
    };
    for (const auto& [words, error] : cases) {
        SCOPED_TRACE(error);
        const CliRun run = CliRun::run(words);
        EXPECT_EQ(run.exitCode, ExitCode::usage);
        EXPECT_TRUE(contains(run.err, error)) << run.err;
    }
}

// Like edit(), but on a named blob from the data folder, written to out.bin.
CliRun editFile(const ScratchFolder& folder, const std::string& blobName, std::vector<std::wstring> edits)
{
    std::vector<std::wstring> words = {L"edit", wide(dataDir() / blobName), L"-o", wide(folder / "out.bin")};
    words.insert(words.end(), edits.begin(), edits.end());
    return CliRun::run(words);
}

// The offsets of the base block's range limits descriptors.
std::vector<std::size_t> rangeDescriptors(const Bytes& bytes)
{
    std::vector<std::size_t> found;
    // The four 18-byte descriptor slots of the base block. Bytes 0-2 are zero and tag byte 3 is
    // 0xFD for a range limits descriptor.
    for (const std::size_t offset : {54u, 72u, 90u, 108u}) {
        if (bytes[offset] == 0 && bytes[offset + 1] == 0 && bytes[offset + 2] == 0 && bytes[offset + 3] == 0xFD) {
            found.push_back(offset);
        }
    }
    return found;
}

// EDID 1.4 range limits whose maximum comes through the +255 offset flag
// are the EDID's one range descriptor: edit reads and changes them there,
// setting and clearing the flags, and never adds a second one.
TEST(CliEditTest, RangeLimitsWithVersion14OffsetsAreFoundSetAndCleared)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> edits;
        std::string report;
        std::uint8_t flags;
    };
    // Byte 4 of the descriptor holds the EDID 1.4 rate offset flags. 0x02 adds 255 to the maximum
    // vertical rate, so 360 Hz fits in one byte. 0x03 adds 255 to both the vertical minimum and
    // maximum, as 256-400 needs. 48-240 fits without offsets, so the flags go back to 0x00.
    const std::vector<Case> cases = {
        {"KeepsTheOffset", {L"--range", L"48-360:30-200"}, "  horizontal rate: 30-160 kHz -> 30-200 kHz\n", 0x02},
        {"ClearsTheOffset", {L"--range", L"48-240:30-160"}, "  vertical rate: 48-360 Hz -> 48-240 Hz\n", 0x00},
        {"SetsBothOffsets", {L"--range", L"256-400:30-160"}, "  vertical rate: 48-360 Hz -> 256-400 Hz\n", 0x03},
        {"AddedModeWidensThem",
         {L"--add-mode", L"1920x1080@30:cvt"},
         "  vertical rate: 48-360 Hz -> 29-360 Hz\n",
         0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        std::vector<std::wstring> edits = c.edits;
        // --force is appended to every case.
        edits.push_back(L"--force");
        const CliRun run = editFile(folder, "edid-range-offsets-360hz.bin", edits);
        ASSERT_EQ(run.exitCode, ExitCode::success) << run.err;
        EXPECT_TRUE(contains(run.out, c.report)) << run.out;
        const Bytes out = readBytes(folder / "out.bin");
        const auto descriptors = rangeDescriptors(out);
        // Exactly one range descriptor must remain, changed in place rather than added.
        ASSERT_EQ(descriptors.size(), 1u);
        EXPECT_EQ(out[descriptors.front() + 4], c.flags);
        EXPECT_TRUE(DisplayData(out).edidChecksumValid());
    }
}

TEST(CliEditTest, RefusesARangeThatLeavesOutTheEdidsOwnModesUnlessForced)
{
    ScratchFolder folder;
    // The vertical range 56-76 is already the blob's own, so the forced run reports only the
    // horizontal change. The new range excludes the listed 640x480@60 mode.
    const CliRun refused = edit(folder, {L"--range", L"56-76:32-83"});
    EXPECT_EQ(refused.exitCode, ExitCode::failure);
    EXPECT_EQ(refused.err,
              "--range: The range leaves out modes the EDID lists: 640x480@60. Use --force to write it "
              "anyway. Nothing written.\n");
    // After the refusal no file exists, so the forced run writes into the same folder cleanly.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
    const CliRun forced = edit(folder, {L"--range", L"56-76:32-83", L"--force"});
    ASSERT_EQ(forced.exitCode, ExitCode::success) << forced.err;
    EXPECT_EQ(forced.out, "--range 56-76:32-83\n  horizontal rate: 30-83 kHz -> 32-83 kHz\n");
}

// Fixing the checksum over a damaged header would hide it, and the summary
// of a headerless block is empty; a second change used to read a summary
// that was not there.
TEST(CliEditTest, RefusesABlockWithADamagedHeader)
{
    ScratchFolder folder;
    // Two changes on a block with a damaged header are refused before either is made. Standard
    // output stays empty and no file appears.
    const CliRun run = editFile(folder, "edid-damaged-header.bin", {L"--name", L"X", L"--add-mode", L"1280x1024@60"});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(contains(run.err, "EDID header is corrupted. Run oskal-cli repair on the file first.")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

} // namespace
