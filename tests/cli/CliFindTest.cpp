// find on the made-up collection of tests/data, in the collection's layout
// and as a loose tree, with the monitors that lost their EDID.

#include "CliRun.h"

#include "cli/Output.h"

#include "core/DataTestSupport.h"
#include "data/collection/CollectionEntry.h"
#include "data/collection/EdidGroups.h"
#include "data/edid/EdidUnitFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

namespace fs = std::filesystem;

fs::path collection()
{
    // The made-up collection: the layout and loose trees, plus the monitors' own files beside
    // them.
    return dataDir() / "collection";
}

std::wstring wide(const fs::path& path)
{
    return path.wstring();
}

DisplayData entry(const fs::path& path)
{
    // A failed load is recorded as a non-fatal failure naming the path, and an empty DisplayData
    // is returned so the test can go on.
    const auto data = CollectionEntry::load(wide(path));
    EXPECT_TRUE(data) << path;
    return data.value_or(DisplayData());
}

// Group lines are tab-separated: name, year or years, size with extension count, and preferred
// timing.
const std::string groupA = "OSKAL TEST\t2020\t256 bytes, 1 extension\t1920x1080 at 60.00 Hz";
const std::string groupB = "OSKAL TEST\t2021\t256 bytes, 1 extension\t1920x1080 at 60.00 Hz";
const std::string groupC = "OSKAL TEST\t2020\t128 bytes, 0 extensions\t1920x1080 at 60.00 Hz";
// Groups are numbered by entry count, largest first: A with 3, C with 2 and B with 1, six entries
// in all, as the first line reports.
const std::string groupsBySize =
    "1\t3 entries\t" + groupA + "\n2\t2 entries\t" + groupC + "\n3\t1 entry\t" + groupB + "\n";

struct TreeCase {
    const char* name;
    const char* folder;
    // leftOut is the exact text expected after "Left out: " for that tree.
    std::string leftOut;
};

class CliFindTreeTest : public testing::TestWithParam<TreeCase> {};

TEST_P(CliFindTreeTest, GroupsByCountForAProductId)
{
    // The ID is given in lower case and reported as OSK1234, so it is matched without regard to
    // case.
    const CliRun run =
        CliRun::run({L"find", L"--product-id", L"osk1234", L"--in", wide(collection() / GetParam().folder)});
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    // The whole output is compared: the summary line, then one line for each group.
    EXPECT_EQ(run.out, "OSK1234: 6 entries in 3 groups. Left out: " + GetParam().leftOut + ".\n" + groupsBySize);
    EXPECT_EQ(run.err, "");
}

// The layout reads only the product's folder, so the other products' own
// folders are never counted; the loose tree is read whole.
INSTANTIATE_TEST_SUITE_P(
    Trees, CliFindTreeTest,
    testing::Values(TreeCase{"Layout", "layout",
                             "1 damaged (bad header or checksum), 1 of another product, 1 not an EDID"},
                    TreeCase{"Loose", "loose",
                             "1 damaged (bad header or checksum), 1 of another product, 1 not an EDID, 1 unreadable"}),
    CaseName());

TEST(CliFindTest, TheMonitorsOwnGroupComesFirst)
{
    for (const char* folder : {"layout", "loose"}) {
        SCOPED_TRACE(folder);
        const CliRun run = CliRun::run(
            {L"find", wide(collection() / "monitor-extension-damaged.bin"), L"--in", wide(collection() / folder)});
        EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
        const std::string differs = "\tdiffers from the file's readable blocks\n";
        // With a monitor's file given, its own group comes first whatever its size: B with one
        // entry is 1, then A and C in count order. Each line ends in whether the group matches the
        // file's readable blocks.
        EXPECT_NE(run.out.find("1\t1 entry\t" + groupB + "\tmatches the file's readable blocks\n2\t3 entries\t" + groupA
                               + differs + "3\t2 entries\t" + groupC + differs),
                  std::string::npos)
            << run.out;
    }
}

TEST(CliFindTest, PickPutsTheMonitorsSerialIn)
{
    const ScratchFolder folder;
    const fs::path out = folder / "restored.dat";
    // Group 1 is the monitor's own group B; the three lines report that its serial number, serial
    // text and date were kept from the file.
    const CliRun run = CliRun::run({L"find", wide(collection() / "monitor-extension-damaged.bin"), L"--in",
                                    wide(collection() / "layout"), L"--pick", L"1", L"-o", wide(out)});
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    EXPECT_NE(run.out.find("Group 1 written to " + out.string()
                           + ".\nSerial number: 777001, the file's own.\n"
                             "Serial text: OSKMON777, the file's own.\n"
                             "Made: week 23 of 2022, the file's own.\n"),
              std::string::npos)
        << run.out;
    // -o's extension chose the dump; the bytes are group B's with the
    // monitor's serial and valid checksums.
    EXPECT_EQ(TestFiles::readText(out).rfind("EDID BYTES:", 0), 0u);
    const DisplayData restored = entry(out);
    EXPECT_TRUE(restored.edidChecksumValid());
    // The key equals that of b-2004.dat, so the donor bytes are group B's and only the unit fields
    // differ.
    EXPECT_EQ(EdidGroups::key(restored), EdidGroups::key(entry(collection() / "loose/b-2004.dat")));
    const EdidUnitFields serial = EdidUnitFields::readable(restored);
    EXPECT_EQ(serial.number, 777001u);
    ASSERT_TRUE(serial.text);
    EXPECT_EQ(EdidUnitFields::shownText(*serial.text), "OSKMON777");
    // The monitor's week and year, not the donor's.
    EXPECT_EQ(serial.date, (EdidManufactureDate{23, 2022}));
}

struct PickCase {
    const char* name;
    // source holds the words that name the source; serialLines is the text expected right after
    // "Group 2 written to"; number, text and date are what the restored EDID must hold.
    std::vector<std::wstring> source;
    std::string serialLines;
    std::uint32_t number;
    std::string text;
    EdidManufactureDate date;
};

class CliFindPickTest : public testing::TestWithParam<PickCase> {};

// What cannot be trusted is cleared, never left as the donor's.
TEST_P(CliFindPickTest, ClearsWhatIsNotReadable)
{
    const ScratchFolder folder;
    const fs::path out = folder / "restored.bin";
    std::vector<std::wstring> words = {L"find"};
    words.insert(words.end(), GetParam().source.begin(), GetParam().source.end());
    // Every case reads the loose tree and picks group 2, written as raw bytes to restored.bin.
    words.insert(words.end(), {L"--in", wide(collection() / "loose"), L"--pick", L"2", L"-o", wide(out)});
    const CliRun run = CliRun::run(words);
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    EXPECT_NE(run.out.find("Group 2 written to " + out.string() + ".\n" + GetParam().serialLines), std::string::npos)
        << run.out;
    const DisplayData restored = entry(out);
    EXPECT_TRUE(restored.edidChecksumValid());
    const EdidUnitFields serial = EdidUnitFields::readable(restored);
    EXPECT_EQ(serial.number, GetParam().number);
    ASSERT_TRUE(serial.text);
    EXPECT_EQ(EdidUnitFields::shownText(*serial.text), GetParam().text);
    EXPECT_EQ(serial.date, GetParam().date);
}

// Each value that cannot be read is cleared: the number to 0, the text to empty and the week to 0,
// while the year is the group's. A damaged base block still gives its serial text; only the number
// clears it all and asks for the display or its file.
INSTANTIATE_TEST_SUITE_P(
    Sources, CliFindPickTest,
    testing::Values(PickCase{"BaseBlockDamaged",
                             {(collection() / "monitor-base-damaged.bin").wstring()},
                             "Serial number: cleared to 0; the file's could not be read.\n"
                             "Serial text: OSKMON778, the file's own.\n"
                             "Made: 2020, the group's year, week cleared; the file's could not be read.\n",
                             0,
                             "OSKMON778",
                             {0, 2020}},
                    // Repeated headers pass for an intact header with a
                    // serial number in bytes 12-15; they are no EDID's.
                    PickCase{"TransferFault",
                             {(dataDir() / "edid-header-repeated.bin").wstring(), L"--product-id", L"OSK1234"},
                             "Serial number: cleared to 0; the file's could not be read.\n"
                             "Serial text: cleared; the file's could not be read.\n"
                             "Made: 2021, the group's year, week cleared; the file's could not be read.\n",
                             0,
                             "",
                             {0, 2021}},
                    PickCase{"ProductIdOnly",
                             {L"--product-id", L"OSK1234"},
                             "Serial number: cleared to 0; give the display or its file to keep its own.\n"
                             "Serial text: cleared; give the display or its file to keep its own.\n"
                             "Made: 2020, the group's year, week cleared; give the display or its file to keep its "
                             "own.\n",
                             0,
                             "",
                             {0, 2020}}),
    CaseName());

// The first line and the group's line of OSK5678.
const std::string wideGroups = "OSK5678: 3 entries in 1 group. Left out: 1 damaged (blocks missing).\n1\t3 entries\t"
                               "OSKAL WIDE\t2020-2022\t384 bytes, 2 extensions\t1920x1080 at 60.00 Hz";

// The newer entries, raw rows first, are read, and every entry whole: three
// units made in other weeks and years are one 384-byte group, and the entry
// cut short is left out as damaged.
TEST(CliFindTest, ReadsTheNewerFormWholeAndGroupsTheUnits)
{
    const CliRun run = CliRun::run({L"find", L"--product-id", L"OSK5678", L"--in", wide(collection() / "layout")});
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    // 384 bytes are three 128-byte blocks, the base and two extensions; the fourth entry, cut
    // short, is the one counted as damaged.
    EXPECT_EQ(run.out, wideGroups + "\n");
}

// The 384-byte EDID is written whole, with the monitor's fields put back.
TEST(CliFindTest, PickWritesALongEdidWhole)
{
    const ScratchFolder folder;
    const fs::path out = folder / "restored.bin";
    const CliRun run = CliRun::run({L"find", wide(collection() / "monitor-wide.bin"), L"--in",
                                    wide(collection() / "layout"), L"--pick", L"1", L"-o", wide(out)});
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    // The single group's line, marked as matching, comes before the written-to line, and the date
    // is shown as a model year.
    EXPECT_EQ(run.out,
              wideGroups + "\tmatches the file's readable blocks\nGroup 1 written to " + out.string()
                  + ".\nSerial number: 778001, the file's own.\nSerial text: OSKMON779, the file's own.\n"
                    "Made: model year 2023, the file's own.\n");
    const Bytes written = TestFiles::readBytes(out);
    // All 384 bytes are written, not just the first 128 or 256.
    ASSERT_EQ(written.size(), 384u);
    const DisplayData restored(written);
    EXPECT_TRUE(restored.edidChecksumValid());
    EXPECT_EQ(EdidGroups::key(restored),
              EdidGroups::key(entry(collection() / "layout/Digital/Oskal Labs/OSK5678/1B2C3D4E5F60")));
    const EdidUnitFields fields = EdidUnitFields::readable(restored);
    EXPECT_EQ(fields.number, 778001u);
    // Week 0xFF is EDID's mark for a model year, which is why the output above reads "model year
    // 2023".
    EXPECT_EQ(fields.date, (EdidManufactureDate{0xFF, 2023}));
}

TEST(CliFindTest, NoGroupOfThatNumber)
{
    const ScratchFolder folder;
    const CliRun run = CliRun::run({L"find", L"--product-id", L"OSK1234", L"--in", wide(collection() / "layout"),
                                    L"--pick", L"4", L"-o", wide(folder / "out.bin")});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    // A group number past the last one fails with the valid range named, and no output file is
    // created.
    EXPECT_EQ(run.err, "There is no group 4; groups are numbered 1 to 3.\n");
    EXPECT_FALSE(fs::exists(folder / "out.bin"));
}

TEST(CliFindTest, AProductIdWithoutEntries)
{
    for (const char* tree : {"layout", "loose"}) {
        SCOPED_TRACE(tree);
        const fs::path folder = collection() / tree;
        const CliRun run = CliRun::run({L"find", L"--product-id", L"OSK9999", L"--in", wide(folder)});
        EXPECT_EQ(run.exitCode, ExitCode::failure);
        // Only the start of the message is checked, so more text may follow it on stderr.
        EXPECT_EQ(run.err.rfind("No entry in " + folder.string() + " has the product ID OSK9999.", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliFindTest, AFileWithoutAProductIdAsksForOne)
{
    const CliRun run =
        CliRun::run({L"find", wide(collection() / "monitor-erased.bin"), L"--in", wide(collection() / "layout")});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    // A file whose EDID gives no product ID fails, and the message shows the form an ID takes.
    EXPECT_EQ(run.err,
              "No product ID can be read from the file's EDID: give it with --product-id, such as --product-id "
              "ABC1234.\n");
}

// The erased file still gives its comparison, the ID given gives the rest.
TEST(CliFindTest, AProductIdGivenBesideTheFile)
{
    const CliRun run = CliRun::run({L"find", wide(collection() / "monitor-erased.bin"), L"--product-id", L"OSK1234",
                                    L"--in", wide(collection() / "layout")});
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    // The erased file gives no readable block to compare with, so the group line says so, while
    // the given ID chooses the groups.
    EXPECT_NE(run.out.find("1\t3 entries\t" + groupA + "\tno readable block in the file's EDID\n"), std::string::npos)
        << run.out;
}

TEST(CliFindTest, AFolderThatIsMissingOrHoldsNoEdid)
{
    const ScratchFolder folder;
    const CliRun missing = CliRun::run({L"find", L"--product-id", L"OSK1234", L"--in", wide(folder / "missing")});
    EXPECT_EQ(missing.exitCode, ExitCode::failure);
    EXPECT_EQ(missing.err, "The folder " + (folder / "missing").string() + " does not exist.\n");

    writeBytes(folder / "notes.md", textBytes("Nothing here yet.\n"));
    const CliRun empty = CliRun::run({L"find", L"--product-id", L"OSK1234", L"--in", wide(folder.path())});
    EXPECT_EQ(empty.exitCode, ExitCode::failure);
    // The folder's only file is not an EDID, so it is counted as left out and the run fails with
    // no groups.
    EXPECT_EQ(empty.err, "The folder " + folder.path().string() + " holds no EDID. Left out: 1 not an EDID.\n");
}

// Links are made here, at run time: a link out of the folder, to a file or
// to a folder, is never followed, and one to a file inside is.
TEST(CliFindTest, LinksOutOfTheFolderAreNotFollowed)
{
    const ScratchFolder folder;
    const fs::path tree = folder / "tree";
    // The tree is a copy, so links can be added without touching tests/data.
    fs::copy(collection() / "loose", tree, fs::copy_options::recursive);
    fs::create_directories(folder / "outside");
    fs::copy_file(collection() / "loose/a-2001.bin", folder / "outside/a-3001.bin");
    std::error_code error;
    // Only this call uses the error_code overload. If the system cannot make links, the test is
    // skipped rather than failed; the later calls throw on failure.
    fs::create_symlink(folder / "outside/a-3001.bin", tree / "outside-file.bin", error);
    if (error) {
        GTEST_SKIP() << "this system makes no symbolic links: " << error.message();
    }
    fs::create_directory_symlink(folder / "outside", tree / "outside-folder");
    // This link points inside the tree and is followed, giving seven entries and four in group A;
    // the file link and the folder link that point outside are the two not followed.
    fs::create_symlink(tree / "sub/a-2002.txt", tree / "inside-file.txt");
    const CliRun run = CliRun::run({L"find", L"--product-id", L"OSK1234", L"--in", wide(tree)});
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    // Only the first line, the summary, is compared in full.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "OSK1234: 7 entries in 3 groups. Left out: 1 damaged (bad header or checksum), 1 of another product, 1 "
              "not an EDID, 1 unreadable, 2 links not followed.");
    EXPECT_NE(run.out.find("1\t4 entries\t" + groupA), std::string::npos) << run.out;
}

TEST(CliFindTest, ALinkedProductFolderOutsideIsNotFollowed)
{
    const ScratchFolder folder;
    const fs::path vendor = folder / "tree/Digital/Oskal Labs";
    fs::create_directories(vendor);
    fs::copy(collection() / "layout/Digital/Oskal Labs/OSK1234", folder / "outside", fs::copy_options::recursive);
    std::error_code error;
    // The product's folder itself is a link out of the tree, so the layout finds no entries and
    // the run fails with that link counted.
    fs::create_directory_symlink(folder / "outside", vendor / "OSK1234", error);
    if (error) {
        GTEST_SKIP() << "this system makes no symbolic links: " << error.message();
    }
    const CliRun run = CliRun::run({L"find", L"--product-id", L"OSK1234", L"--in", wide(folder / "tree")});
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "No entry in " + (folder / "tree").string()
                  + " has the product ID OSK1234. Left out: 1 link not followed.\n");
}

// The walk's progress line is for a terminal: one line that each new one
// overwrites, cleared at the end; nothing at all for a file or a pipe.
TEST(CliFindTest, ProgressLinesOnlyOnATerminal)
{
    for (const bool terminal : {true, false}) {
        std::ostringstream out;
        std::ostringstream err;
        // The third argument tells Output whether err is a terminal; progress and error both go to
        // err.
        Output output(out, err, terminal);
        output.progress(L"Reading: 1000 files");
        output.progress(L"Reading: 2000");
        output.endProgress();
        output.error(L"done");
        // On a terminal, the 13-character second line is padded with 6 spaces to cover the
        // 19-character first one, and endProgress overwrites the 13 characters of the last line
        // with spaces, ending on "\r" before the error. Otherwise only the error is written.
        EXPECT_EQ(err.str(),
                  terminal ? "\rReading: 1000 files\rReading: 2000      \r" + std::string(13, ' ') + "\rdone\n"
                           : "done\n");
        // Progress never reaches the normal output.
        EXPECT_EQ(out.str(), "");
    }
}

struct UsageCase {
    const char* name;
    std::vector<std::wstring> words;
    // problem is the first line of stderr after "oskal-cli: ".
    std::string problem;
};

class CliFindUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(CliFindUsageTest, IsRefusedWithUsage)
{
    const CliRun run = CliRun::run(GetParam().words);
    EXPECT_EQ(run.exitCode, ExitCode::usage);
    // Only the first line of stderr is compared; the usage text follows it.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "oskal-cli: " + GetParam().problem);
}

// --pick counts groups from 1 and must come with -o, and an ID must be three letters and four hex
// digits. Only one file may be given, and --in with at least one source is required.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliFindUsageTest,
    testing::Values(
        UsageCase{"NoFolder",
                  {L"find", L"--product-id", L"OSK1234"},
                  "The command find needs --in DIR, the folder of the collection."},
        UsageCase{"NoSource", {L"find", L"--in", L"dir"}, "The command find needs --display, FILE or --product-id."},
        // The ID becomes a folder name: nothing but its own form may pass.
        UsageCase{"ProductIdAsPath",
                  {L"find", L"--product-id", L"../../x", L"--in", L"dir"},
                  "The product ID ../../x is not three letters and four hexadecimal digits, such as ABC1234."},
        UsageCase{"ProductIdNotHex",
                  {L"find", L"--product-id", L"OSK12G4", L"--in", L"dir"},
                  "The product ID OSK12G4 is not three letters and four hexadecimal digits, such as ABC1234."},
        UsageCase{"PickWithoutOutput",
                  {L"find", L"--product-id", L"OSK1234", L"--in", L"dir", L"--pick", L"1"},
                  "The options --pick N and -o OUT go together."},
        UsageCase{"OutputWithoutPick",
                  {L"find", L"--product-id", L"OSK1234", L"--in", L"dir", L"-o", L"x.bin"},
                  "The options --pick N and -o OUT go together."},
        UsageCase{"PickZero",
                  {L"find", L"--product-id", L"OSK1234", L"--in", L"dir", L"--pick", L"0", L"-o", L"x.bin"},
                  "The option --pick takes a group's number, from 1."},
        UsageCase{
            "TwoFiles", {L"find", L"a.bin", L"b.bin", L"--in", L"dir"}, "Wrong number of files for the command find."}),
    CaseName());

} // namespace
