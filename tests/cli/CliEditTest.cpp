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

std::wstring input()
{
    return wide(dataDir() / "edid-no-ext-valid.bin");
}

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
    EXPECT_TRUE(DisplayData(readBytes(folder / "out.bin")).edidChecksumValid());
}

TEST(CliEditTest, AppliesTheEditsInTheOrderGiven)
{
    ScratchFolder folder;
    ASSERT_EQ(edit(folder, {L"--name", L"FIRST", L"--name", L"SECOND"}).exitCode, ExitCode::success);
    EXPECT_EQ(EdidBaseSummary::decode(DisplayData(readBytes(folder / "out.bin")))->monitorName, "SECOND");
}

TEST(CliEditTest, OutputFormatFollowsTheExtension)
{
    ScratchFolder folder;
    ASSERT_EQ(edit(folder, {L"--serial", L"7"}, L"out.txt").exitCode, ExitCode::success);
    DisplayData written;
    ASSERT_TRUE(written.loadFile(wide(folder / "out.txt")));
    EXPECT_EQ(EdidBaseSummary::decode(written)->serialNumber, 7u);
    EXPECT_NE(readBytes(folder / "out.txt").size(), 128u) << "text, not raw bytes";
}

TEST(CliEditTest, DryRunPrintsTheChangesAndWritesNothing)
{
    ScratchFolder folder;
    const CliRun run = edit(folder, {L"--rgb-only", L"--dry-run"});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    EXPECT_EQ(run.out, "--rgb-only\n  2 bytes changed in what info does not show.\nDry run: nothing written.\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST(CliEditTest, AnEditThatChangesNothingSaysSo)
{
    ScratchFolder folder;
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
        ScratchFolder folder;
        const CliRun run = edit(folder, c.edits);
        EXPECT_EQ(run.exitCode, ExitCode::failure);
        EXPECT_EQ(run.err, c.error);
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
    }
}

TEST(CliEditTest, RefusesDataThatIsNotAnEdid)
{
    ScratchFolder folder;
    const std::wstring other = wide(dataDir() / "data-300-bytes.bin");
    const CliRun run = CliRun::run({L"edit", other, L"-o", wide(folder / "out.bin"), L"--serial", L"1"});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_TRUE(contains(run.err, "Data is not a valid EDID.")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST(CliEditTest, UsageErrors)
{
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

} // namespace
