// The file commands in-process, on the blobs of tests/data, against what the
// data library makes of the same files.

#include "CliRun.h"

#include "core/DataTestSupport.h"
#include "data/block/DisplayData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

// Turns a path into the wide form that CliRun::run and DisplayData's file methods take, so every
// path these tests build goes through one conversion.
std::wstring wide(const std::filesystem::path& path)
{
    return path.wstring();
}

// Every file of tests/data but its description and its generator.
std::vector<std::filesystem::path> blobFiles()
{
    std::vector<std::filesystem::path> files;
    // Only the top level of dataDir() is listed, and is_regular_file drops subfolders such as
    // collection. The two names left out are the folder's description and generator, not data.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "README.md" && name != "make-blobs.py") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives entries in no set order, so sorting makes the loop, and the
    // SCOPED_TRACE name of any failure, come in the same order on every system.
    std::sort(files.begin(), files.end());
    return files;
}

std::string jsonText(const std::string& text)
{
    // Quotes the text as it stands, with no escaping; the values passed here are the kind names
    // and the product ID.
    return "\"" + text + "\"";
}

// The members info --json must show for what the data library loads.
std::vector<std::string> expectedMembers(const DisplayData& data)
{
    // Each member is the exact "key":value text that the JSON line must contain. kind falls back
    // to "other" when the data are neither EDID nor DisplayID, and the three sizes come from
    // size(), the fullSize field and expectedSize().
    std::vector<std::string> members = {
        "\"kind\":"
            + jsonText(data.isEdid()            ? "EDID"
                           : data.isDisplayId() ? "DisplayID"
                                                : "other"),
        "\"size\":" + std::to_string(data.size()),
        "\"fullSize\":" + std::to_string(data.fullSize),
        "\"declaredSize\":" + std::to_string(data.expectedSize()),
    };
    std::string id;
    // productId fills id and returns whether one could be read; without one, the member must be
    // null rather than an empty string.
    members.push_back("\"productId\":" + (data.productId(id) ? jsonText(id) : "null"));
    // Only EDID carries a header member. DisplayID has checksums alone, and other data show
    // checksums as null.
    if (data.isEdid()) {
        members.push_back(std::string("\"header\":") + (data.hasEdidHeader() ? "true" : "false"));
        members.push_back(std::string("\"checksums\":") + (data.edidChecksumValid() ? "true" : "false"));
    } else if (data.isDisplayId()) {
        members.push_back(std::string("\"checksums\":") + (data.displayIdChecksumValid() ? "true" : "false"));
    } else {
        members.push_back("\"checksums\":null");
    }
    return members;
}

TEST(CliInfoTest, EveryBlobAgreesWithTheDataLibrary)
{
    const auto files = blobFiles();
    // Requiring more than 30 blobs makes an empty or wrong data folder fail here instead of
    // letting the loop pass without checking anything.
    ASSERT_GT(files.size(), 30u);
    for (const auto& file : files) {
        // All blobs share one test, so the trace adds the file's name to every failure inside the
        // loop.
        SCOPED_TRACE(file.filename().string());
        // info takes the whole file and describes the structure it starts
        // with; its full size is the file's.
        DisplayData data;
        ASSERT_TRUE(data.loadWholeFile(wide(file)));
        // After takeTail, size() and fullSize can differ: FullSizeIsTheFilesLength shows size 128
        // against full size 256. expectedMembers checks both against the JSON.
        data.takeTail();
        const CliRun run = CliRun::run({L"info", L"--json", wide(file)});
        EXPECT_EQ(run.exitCode, ExitCode::success);
        EXPECT_EQ(run.err, "");
        // Exactly one newline means the JSON is a single object on one line; a pretty-printed or
        // repeated object fails.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one object on one line";
        for (const std::string& member : expectedMembers(data)) {
            // Members are found as substrings, so their order, and any further members such as
            // format, do not matter here.
            EXPECT_NE(run.out.find(member), std::string::npos) << member << " in " << run.out;
        }
        // The text form tells the same.
        const CliRun text = CliRun::run({L"info", wide(file)});
        EXPECT_EQ(text.exitCode, ExitCode::success);
        // Only the start of the size line is checked because what follows "(full size " differs
        // from file to file; the full text form is pinned by TextShowsEveryField.
        EXPECT_NE(text.out.find("  size: " + std::to_string(data.size()) + " (full size "), std::string::npos);
    }
}

TEST(CliInfoTest, TextShowsEveryField)
{
    const auto file = dataDir() / "edid-1ext-blank-ff.bin";
    const CliRun run = CliRun::run({L"info", wide(file)});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    // The whole output is compared, so a new, missing or reordered field fails, and so does a
    // change of number format such as the two decimals of the rates. Block 1 reads invalid while
    // checksums read valid, so the two verdicts are separate.
    EXPECT_EQ(run.out,
              file.string()
                  + "\n"
                    "  format: raw\n"
                    "  kind: EDID\n"
                    "  size: 256 (full size 256, declared size 256)\n"
                    "  product ID: OSK1234\n"
                    "  product name: OSKAL TEST\n"
                    "  header: valid\n"
                    "  extension block 1: invalid\n"
                    "  checksums: valid\n"
                    "  manufacturer: OSK\n"
                    "  product code: 4660\n"
                    "  serial number: 1\n"
                    "  serial number text: OSK0001\n"
                    "  made in: week 1 of 2020\n"
                    "  EDID version: 1.4\n"
                    "  input: digital\n"
                    "  bits per color: 8\n"
                    "  interface: DisplayPort\n"
                    "  screen size: 60 x 34 cm\n"
                    "  preferred timing: 1920x1080\n"
                    "  refresh rate: 60.00 Hz\n"
                    "  pixel clock: 148.50 MHz\n"
                    "  interlaced: no\n"
                    "  monitor name: OSKAL TEST\n"
                    "  vertical rate: 56-76 Hz\n"
                    "  horizontal rate: 30-83 kHz\n"
                    "  max pixel clock: 170.00 MHz\n"
                    "  extension blocks: 1\n"
                    "  extension block 1 tag: 0xFF (vendor-specific)\n");
}

// A long EDID is decoded block by block: the base block and its three
// extensions, and the size is the file's.
TEST(CliInfoTest, DecodesEveryBlockOfALongEdid)
{
    // Four 128-byte blocks make 4 x 128 = 512, which is the size, full size and declared size
    // alike.
    const CliRun run = CliRun::run({L"info", wide(dataDir() / "edid-3ext-512.bin")});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    EXPECT_NE(run.out.find("  size: 512 (full size 512, declared size 512)\n"), std::string::npos) << run.out;
    for (const char* line :
         {"  extension block 1: valid\n", "  extension block 2: valid\n", "  extension block 3: valid\n",
          "  checksums: valid\n", "  extension blocks: 3\n", "  extension block 3 tag: 0x02 (CTA-861)\n"}) {
        // Each line is found on its own, so this checks that the lines are present, not their
        // order; block 3's tag 0x02 is named CTA-861.
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

// The full size is the file's own length, past 256 bytes too.
TEST(CliInfoTest, FullSizeIsTheFilesLength)
{
    const CliRun run = CliRun::run({L"info", wide(dataDir() / "data-300-bytes.bin")});
    // For data that are neither EDID nor DisplayID, all three sizes are the file's 300 bytes.
    EXPECT_NE(run.out.find("  size: 300 (full size 300, declared size 300)\n"), std::string::npos) << run.out;
    const CliRun tail = CliRun::run({L"info", wide(dataDir() / "edid-no-ext-256-held.bin")});
    // This file holds a 128-byte EDID without extensions followed by 128 more bytes, so size and
    // declared size are the EDID's 128 and full size is the file's 256.
    EXPECT_NE(tail.out.find("  size: 128 (full size 256, declared size 128)\n"), std::string::npos) << tail.out;
}

TEST(CliInfoTest, NamesATransferFault)
{
    const auto file = wide(dataDir() / "edid-header-repeated.bin");
    const CliRun run = CliRun::run({L"info", file});
    EXPECT_NE(run.out.find("  transfer fault: EDID header repeated\n"), std::string::npos) << run.out;
    const CliRun json = CliRun::run({L"info", L"--json", file});
    EXPECT_NE(json.out.find("\"transferFault\":\"EDID header repeated\""), std::string::npos) << json.out;
    const CliRun sound = CliRun::run({L"info", L"--json", wide(dataDir() / "edid-1ext-valid.bin")});
    // A file without a fault still carries the transferFault member, set to null, so JSON readers
    // find the key on sound data too.
    EXPECT_NE(sound.out.find("\"transferFault\":null"), std::string::npos) << sound.out;
}

// file names a blob under dataDir(); format is the value expected in the JSON format member.
struct FormatCase {
    std::string name;
    std::string file;
    std::string format;
};

class CliInfoFormatTest : public testing::TestWithParam<FormatCase> {};

// The format is what the content says, whatever the name.
TEST_P(CliInfoFormatTest, TellsTheFormatTheFileWasReadAs)
{
    const CliRun run = CliRun::run({L"info", L"--json", wide(dataDir() / GetParam().file)});
    // The closing quote is part of the search, so the whole value must match, not just its start.
    EXPECT_NE(run.out.find("\"format\":\"" + GetParam().format + "\""), std::string::npos) << run.out;
}

// The extension does not decide the format. A .txt with an odd count of hex digits and a .dat with
// a damaged offset are both read as raw, while a dump whose title is in lower case is still a
// dump.
INSTANTIATE_TEST_SUITE_P(Files, CliInfoFormatTest,
                         testing::Values(FormatCase{"Raw", "edid-1ext-valid.bin", "raw"},
                                         FormatCase{"Dump", "edid-1ext-valid.dat", "dump"},
                                         FormatCase{"HexList", "edid-1ext-valid.txt", "hex list"},
                                         FormatCase{"LowercaseDump", "dump-lowercase-title.dat", "dump"},
                                         FormatCase{"OddDigitIsRaw", "hexlist-odd-digit.txt", "raw"},
                                         FormatCase{"DamagedDumpIsRaw", "dump-bad-offset.dat", "raw"}),
                         CaseName());

TEST(CliInfoTest, JsonEscapesNamesAndListsExtensionBlocks)
{
    ScratchFolder folder;
    DisplayData data = blobData("edid-1ext-blank-ff.bin");
    // A name with a quote, a backslash and a tab.
    const std::string name = "A\"B\\C\tD";
    // Offsets 54, 72, 90 and 108 start the four 18-byte descriptors of the EDID base block. Byte 3
    // of each is its tag, and the descriptor tagged 0xFC gets the odd name from byte 5, where its
    // text begins.
    for (const int descriptor : {54, 72, 90, 108}) {
        if (data.bytes[static_cast<std::size_t>(descriptor) + 3] == 0xFC) {
            // Only the first seven bytes of the name text are overwritten, so whatever remained of
            // the old name follows the new characters. That is why the expected text below stops
            // before a closing quote.
            std::copy(name.begin(), name.end(), data.bytes.begin() + descriptor + 5);
        }
    }
    // The changed descriptor would leave the base checksum wrong; fixing the checksums keeps the
    // name the only change info sees.
    data.fixEdidChecksums();
    const auto file = (folder / L"odd-name.bin");
    writeBytes(file, data.bytes);
    const CliRun run = CliRun::run({L"info", L"--json", wide(file)});
    EXPECT_NE(run.out.find(R"("productName":"A\"B\\C\u0009D)"), std::string::npos) << run.out;
    // The file's single extension block is blank, so extensionBlocks lists one false, in line with
    // "extension block 1: invalid" in the text form.
    EXPECT_NE(run.out.find(R"("extensionBlocks":[false])"), std::string::npos) << run.out;
}

TEST(CliInfoTest, FilesThatCannotBeReadFailButTheOthersAreShown)
{
    ScratchFolder folder;
    const CliRun run = CliRun::run(
        {L"info", wide(folder / L"missing.bin"), wide(dataDir() / "edid-1ext-valid.bin"), wide(folder.path())});
    // One failed file is enough for the failure exit code, yet the valid file between the two
    // failures is still described on stdout.
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_NE(run.out.find("product ID: OSK1234"), std::string::npos);
    // Each failed file gets its own line on stderr, in the order the files were given.
    EXPECT_EQ(run.err,
              (folder / L"missing.bin").string() + ": Failed to load file.\n" + folder.path().string()
                  + ": Failed to load file.\n");
}

// folder is declared above input and output because members are initialized in declaration order
// and both paths are built from it.
class CliRepairTest : public testing::Test {
protected:
    // Writes the bytes to input, then runs "repair input -o output" followed by options, so each
    // test can read the untouched input and the result apart.
    CliRun repair(const DisplayData& data, std::vector<std::wstring> options = {})
    {
        writeBytes(input, data.bytes);
        std::vector<std::wstring> words = {L"repair", wide(input), L"-o", wide(output)};
        words.insert(words.end(), options.begin(), options.end());
        return CliRun::run(words);
    }

    ScratchFolder folder;
    const std::filesystem::path input = (folder / L"input.bin");
    const std::filesystem::path output = (folder / L"output.bin");
};

// Header byte 3 cleared, checksum still consistent with a correct header,
// and the one extension block blank: each of the three repairs applies.
DisplayData damagedEdid()
{
    // This is the file TextShowsEveryField reads: header valid, extension block 1 invalid,
    // checksums valid.
    DisplayData data = blobData("edid-1ext-blank-ff.bin");
    data.bytes[3] = 0x00;
    return data;
}

TEST_F(CliRepairTest, MendsWhatTheWindowWouldAndSaysWhat)
{
    const DisplayData damaged = damagedEdid();
    ASSERT_TRUE(damaged.isEdid());
    // These asserts make sure the damage still leaves data classed as EDID with a bad header, the
    // state the repairs must start from.
    ASSERT_FALSE(damaged.hasEdidHeader());
    // Answering Yes to the window's questions: the header comes back, the
    // blank block goes, byte 126 counts no extension and the base checksum
    // fits again, so no checksum question follows.
    std::vector<std::uint8_t> expected = blob("edid-1ext-blank-ff.bin");
    expected.resize(128);
    expected[126] = 0;
    DisplayData expectedData(expected);
    // fixChecksum(0, 128) spans only the base block, the one block left after resize(128).
    expectedData.fixChecksum(0, 128);

    const CliRun run = repair(damaged);
    EXPECT_EQ(run.exitCode, ExitCode::success);
    // One line per repair, in the order the repairs run, header first, each with its verdict after
    // the problem.
    EXPECT_EQ(run.out, "EDID header is corrupted. Fixed.\nEDID extension block is invalid. Removed.\n");
    EXPECT_EQ(readBytes(output), expectedData.bytes);
    // repair only reads input and writes output, so the damaged bytes stay in input.
    EXPECT_EQ(readBytes(input), damaged.bytes) << "the input stays as it was";

    const CliRun info = CliRun::run({L"info", L"--json", wide(output)});
    // The three members are matched as one run, so info must print them next to each other in this
    // order, with extensionBlocks now an empty list.
    EXPECT_NE(info.out.find(R"("header":true,"extensionBlocks":[],"checksums":true)"), std::string::npos) << info.out;
}

TEST_F(CliRepairTest, FixesChecksumsOfBaseAndExtensionBlocks)
{
    const CliRun run = repair(blobData("edid-bad-checksums.bin"));
    EXPECT_EQ(run.out, "EDID checksum is invalid. Fixed.\n");
    // The result must equal edid-1ext-valid.bin. The base and extension checksums are mended under
    // a single message.
    EXPECT_EQ(readBytes(output), blob("edid-1ext-valid.bin"));
}

// E-DDC's 512 bytes: every block's checksum is mended and no byte is lost.
TEST_F(CliRepairTest, RepairsEveryBlockOfALongEdid)
{
    const CliRun run = repair(blobData("edid-3ext-512-bad-checksums.bin"));
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    // One message covers the checksums of all four blocks, and the output must equal
    // edid-3ext-512.bin in all 512 bytes.
    EXPECT_EQ(run.out, "EDID checksum is invalid. Fixed.\n");
    EXPECT_EQ(readBytes(output), blob("edid-3ext-512.bin"));
}

// What a file holds behind its EDID goes back behind the repaired EDID.
TEST_F(CliRepairTest, KeepsTheFilesTailBehindTheEdid)
{
    Bytes damaged = blob("edid-no-ext-256-held.bin");
    // XOR with 0x01 always changes byte 127, the base block's checksum. Since the output must
    // equal the untouched file, the 128 bytes behind the EDID have to be written back too.
    damaged[127] ^= 0x01;
    const CliRun run = repair(DisplayData(damaged));
    EXPECT_EQ(run.exitCode, ExitCode::success) << run.err;
    EXPECT_EQ(readBytes(output), blob("edid-no-ext-256-held.bin"));
}

// Repairing the adapter's made-up bytes would make them look like an EDID.
TEST_F(CliRepairTest, TransferFaultsAreNeverRepaired)
{
    const CliRun run = repair(blobData("edid-header-repeated.bin"));
    // A transfer fault fails with its name on stderr, and no output file is created.
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_EQ(run.err, input.string() + ": Data are a transfer fault: EDID header repeated.\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(CliRepairTest, DisplayIdChecksum)
{
    DisplayData data = blobData("displayid-v12-product-block.bin");
    // The output must equal the untouched blob, so the checksum repair has to put the flipped byte
    // back; --only checksums runs that repair alone.
    data.bytes[28] ^= 0x01;
    const CliRun run = repair(data, {L"--only", L"checksums"});
    EXPECT_EQ(run.out, "DisplayID checksum is invalid. Fixed.\n");
    EXPECT_EQ(readBytes(output), blob("displayid-v12-product-block.bin"));
}

TEST_F(CliRepairTest, HeaderLeftAsItIsEndsTheRepairs)
{
    // The header repair is not chosen, and the run stops at the bad header. Extensions and
    // checksums, though chosen, are not tried, and the output holds the damaged bytes as they
    // were.
    const CliRun run = repair(damagedEdid(), {L"--only", L"extensions,checksums"});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    EXPECT_EQ(run.out, "EDID header is corrupted. Left as it is.\n");
    EXPECT_EQ(readBytes(output), damagedEdid().bytes);
}

TEST_F(CliRepairTest, OnlyTheChosenRepairs)
{
    DisplayData data = blobData("edid-1ext-blank-ff.bin");
    // Flipping byte 127 spoils the base checksum on top of the blank extension block. With only
    // checksums chosen, the block stays and is reported as left, and the checksum is fixed, which
    // gives back the original 256-byte blob.
    data.bytes[127] ^= 0x01;
    const CliRun run = repair(data, {L"--only", L"checksums"});
    EXPECT_EQ(run.out, "EDID extension block is invalid. Left as it is.\nEDID checksum is invalid. Fixed.\n");
    EXPECT_EQ(readBytes(output), blob("edid-1ext-blank-ff.bin"));
}

TEST_F(CliRepairTest, SoundDataNeedNothing)
{
    const CliRun run = repair(blobData("edid-1ext-valid.bin"));
    EXPECT_EQ(run.out, "Nothing to repair.\n");
    // With nothing to repair, the output is still written, equal to the input.
    EXPECT_EQ(readBytes(output), blob("edid-1ext-valid.bin"));
}

TEST_F(CliRepairTest, InPlaceOnlyWhenOutputNamesTheInput)
{
    writeBytes(input, damagedEdid().bytes);
    const CliRun refused = CliRun::run({L"repair", wide(input)});
    // Without -o, repair is a usage error and leaves the input alone; naming the input as the
    // output is how it repairs in place.
    EXPECT_EQ(refused.exitCode, ExitCode::usage);
    EXPECT_EQ(readBytes(input), damagedEdid().bytes);

    const CliRun inPlace = CliRun::run({L"repair", wide(input), L"-o", wide(input)});
    EXPECT_EQ(inPlace.exitCode, ExitCode::success);
    EXPECT_TRUE(DisplayData(readBytes(input)).hasEdidHeader());
}

TEST_F(CliRepairTest, OtherDataAreRefusedAndNothingIsWritten)
{
    // Data that are neither EDID nor DisplayID are refused before anything is written.
    const CliRun run = repair(blobData("data-300-bytes.bin"));
    EXPECT_EQ(run.exitCode, ExitCode::failure);
    EXPECT_EQ(run.err, input.string() + ": Data is not a valid EDID or DisplayID.\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

// blob names a file under dataDir() that starts each round trip.
struct ConvertCase {
    std::string name;
    std::string blob;
};

class CliConvertTest : public testing::TestWithParam<ConvertCase> {
protected:
    // Passes --format explicitly, so TO's extension does not choose the format here.
    CliRun convert(const std::filesystem::path& from, const std::filesystem::path& to, const std::wstring& format)
    {
        return CliRun::run({L"convert", wide(from), L"-o", wide(to), L"--format", format});
    }

    ScratchFolder folder;
};

// bin -> dat -> txt -> bin and the other way round give the bytes back, and
// each text form is what the data library writes for it.
TEST_P(CliConvertTest, RoundTripsThroughAllThreeFormats)
{
    // convert keeps every byte of the file, past 256 too.
    DisplayData data;
    // loadWholeFile without takeTail keeps every byte of the file, so data.bytes is the reference
    // for both chains.
    ASSERT_TRUE(data.loadWholeFile(wide(dataDir() / GetParam().blob)));
    const auto dat = (folder / L"a.dat");
    const auto txt = (folder / L"a.txt");
    const auto bin = (folder / L"a.bin");
    // Forward chain: blob to dump, dump to hex list, hex list to raw; the raw result must equal
    // the original bytes.
    EXPECT_EQ(convert(dataDir() / GetParam().blob, dat, L"dat").exitCode, ExitCode::success);
    EXPECT_EQ(convert(dat, txt, L"txt").exitCode, ExitCode::success);
    EXPECT_EQ(convert(txt, bin, L"bin").exitCode, ExitCode::success);
    EXPECT_EQ(readBytes(bin), data.bytes);

    // The library's own dump and hex list of the same bytes are written beside convert's; each
    // must match byte for byte.
    ASSERT_TRUE(data.saveDump(wide(folder / L"library.dat")));
    ASSERT_TRUE(data.saveHexList(wide(folder / L"library.txt")));
    EXPECT_EQ(readBytes(dat), readBytes(folder / L"library.dat"));
    EXPECT_EQ(readBytes(txt), readBytes(folder / L"library.txt"));

    const auto back = (folder / L"b.bin");
    // The backward chain overwrites a.txt and a.dat and ends in a new b.bin, so the forward result
    // is not what gets compared.
    EXPECT_EQ(convert(bin, txt, L"txt").exitCode, ExitCode::success);
    EXPECT_EQ(convert(txt, dat, L"dat").exitCode, ExitCode::success);
    EXPECT_EQ(convert(dat, back, L"bin").exitCode, ExitCode::success);
    EXPECT_EQ(readBytes(back), data.bytes);
}

// The cases cover EDID, DisplayID, other data, a 512-byte EDID, an EDID with a tail, and a short
// input that starts as a .txt file.
INSTANTIATE_TEST_SUITE_P(Blobs, CliConvertTest,
                         testing::Values(ConvertCase{"Edid", "edid-1ext-valid.bin"},
                                         ConvertCase{"DisplayId", "displayid-v20-product-block.bin"},
                                         ConvertCase{"OtherData", "data-300-bytes.bin"},
                                         ConvertCase{"Edid512", "edid-3ext-512.bin"},
                                         ConvertCase{"EdidWithTail", "edid-no-ext-256-held.bin"},
                                         ConvertCase{"ShortData", "data-20-bytes.txt"}),
                         CaseName());

TEST(CliConvertFileTest, ExtensionChoosesTheFormatWhenNoneIsGiven)
{
    ScratchFolder folder;
    // The extension is in capitals and still chooses the dump, and the result equals
    // edid-1ext-valid.dat byte for byte.
    const auto out = (folder / L"converted.DAT");
    const CliRun run = CliRun::run({L"convert", wide(dataDir() / "edid-1ext-valid.bin"), L"-o", wide(out)});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    EXPECT_EQ(readBytes(out), blob("edid-1ext-valid.dat"));
}

TEST(CliConvertFileTest, BadInputFailsWithoutWriting)
{
    ScratchFolder folder;
    writeBytes((folder / L"empty.bin"), {});
    const auto out = (folder / L"out.bin");
    const CliRun empty = CliRun::run({L"convert", wide(folder / L"empty.bin"), L"-o", wide(out)});
    EXPECT_EQ(empty.exitCode, ExitCode::failure);
    // A zero-byte file has its own message instead of a load failure.
    EXPECT_EQ(empty.err, (folder / L"empty.bin").string() + ": File is empty.\n");
    const CliRun missing = CliRun::run({L"convert", wide(folder / L"missing.bin"), L"-o", wide(out)});
    EXPECT_EQ(missing.exitCode, ExitCode::failure);
    // Neither the empty input nor the missing input creates the output.
    EXPECT_FALSE(std::filesystem::exists(out));

    // The output's folder does not exist, so the input loads but saving fails, and stderr names
    // the output path.
    const auto unwritable = (folder / L"no-such-folder") / "out.bin";
    const CliRun save = CliRun::run({L"convert", wide(dataDir() / "edid-1ext-valid.bin"), L"-o", wide(unwritable)});
    EXPECT_EQ(save.exitCode, ExitCode::failure);
    EXPECT_EQ(save.err, unwritable.string() + ": Failed to save file.\n");
}

struct UsageCase {
    std::string name;
    std::vector<std::wstring> words;
};

class CliUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, ExitsWithTwoAndTheUsageAndWritesNothing)
{
    ScratchFolder folder;
    // CliRun runs in this process, so the working directory applies to it. Relative outputs such
    // as out.bin would land in the scratch folder, where is_empty below shows nothing was written.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const CliRun run = CliRun::run(GetParam().words);
    // The old directory is restored before the expectations, so later tests run where they
    // started.
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.exitCode, ExitCode::usage);
    EXPECT_EQ(run.out, "");
    // rfind at position 0 is a starts-with test: the message must begin with "oskal-cli: ".
    EXPECT_EQ(run.err.rfind("oskal-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Usage:\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Built once during static initialization from dataDir(), for the cases below.
const std::wstring edidFile = (dataDir() / "edid-1ext-valid.bin").wstring();

std::vector<UsageCase> usageCases()
{
    // Each word list must be refused before any work is done: missing, unknown, repeated or
    // misplaced words or values, or a --format value or -o name from which no format follows.
    std::vector<UsageCase> cases = {
        UsageCase{"Nothing", {}},
        UsageCase{"UnknownCommand", {L"erase", edidFile}},
        UsageCase{"UnknownOption", {L"info", L"--verbose", edidFile}},
        UsageCase{"OptionOfAnotherCommand", {L"convert", edidFile, L"-o", L"out.bin", L"--json"}},
        UsageCase{"InfoWithoutFile", {L"info"}},
        UsageCase{"ValueMissing", {L"convert", edidFile, L"-o"}},
        UsageCase{"OptionTwice", {L"convert", edidFile, L"-o", L"a.bin", L"-o", L"b.bin"}},
        UsageCase{"ConvertWithoutOutput", {L"convert", edidFile, L"--format", L"bin"}},
        UsageCase{"ConvertTwoFiles", {L"convert", edidFile, edidFile, L"-o", L"out.bin"}},
        UsageCase{"UnknownFormat", {L"convert", edidFile, L"-o", L"out.bin", L"--format", L"hex"}},
        UsageCase{"NameTellsNoFormat", {L"convert", edidFile, L"-o", L"out.edid"}},
        UsageCase{"UnknownRepair", {L"repair", edidFile, L"-o", L"out.bin", L"--only", L"header,names"}},
        UsageCase{"EmptyRepairList", {L"repair", edidFile, L"-o", L"out.bin", L"--only", L""}},
        UsageCase{"RepairWithoutOutput", {L"repair", edidFile}},
        UsageCase{"VersionWithAnotherWord", {L"--version", L"info"}}};
#if defined(__linux__)
    // On Linux, these read, list and override word lists are usage errors.
    cases.push_back({"WholeEdidWithDisplayId", {L"read", L"--all", L"--displayid"}});
    cases.push_back({"WholeEdidAsText", {L"read", L"--all", L"-o", L"edid.txt"}});
    cases.push_back({"WholeEdidForList", {L"list", L"--all"}});
    cases.push_back({"OverrideExportIsWindows", {L"override", L"export", L"out.inf"}});
    cases.push_back({"EveryOverrideIsWindows", {L"override", L"remove", L"--all"}});
#elif !defined(_WIN32)
    // On systems other than Linux and Windows, list on its own is a usage error.
    cases.push_back({"DisplayCommandNatively", {L"list"}});
#endif
#if defined(__linux__) || defined(_WIN32)
    // On Linux and Windows, override needs a known action, install needs a file, and show refuses
    // one.
    cases.push_back({"OverrideWithoutAction", {L"override"}});
    cases.push_back({"UnknownOverrideAction", {L"override", L"erase"}});
    cases.push_back({"OverrideInstallWithoutFile", {L"override", L"install"}});
    cases.push_back({"OverrideShowWithFile", {L"override", L"show", edidFile}});
#endif
#if defined(_WIN32)
    // On Windows, these override word lists are usage errors.
    cases.push_back({"OverrideTryIsLinux", {L"override", L"try", edidFile}});
    cases.push_back({"EveryOverrideShown", {L"override", L"show", L"--all"}});
    cases.push_back({"EveryOverrideOfOneDisplay", {L"override", L"remove", L"--all", L"--display", L"1"}});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Words, CliUsageTest, testing::ValuesIn(usageCases()), CaseName());

TEST(CliHelpTest, PrintsTheUsage)
{
    const CliRun run = CliRun::run({L"--help"});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    // --help succeeds and the usage starts its stdout, whereas usage errors print it on stderr.
    EXPECT_EQ(run.out.rfind("Usage:\n", 0), 0u);
}

// The version comes from the build's project version, the one the
// executables' version resources and the release archives carry.
TEST(CliVersionTest, PrintsTheProjectVersion)
{
    const CliRun run = CliRun::run({L"--version"});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    // OSKAL_VERSION is a string literal from the build, joined to the text around it by
    // adjacent-literal concatenation.
    EXPECT_EQ(run.out, "oskal-cli " OSKAL_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
