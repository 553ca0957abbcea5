// oskal-cli's display commands as a second process against the simulated
// vendor libraries: what it prints, its exit codes, what the simulated
// EEPROM holds afterwards, and what went over the bus.

#include "CliProcess.h"

#include "core/DataTestSupport.h"
#include "simulator_support/AppDllOverrides.h"
#include "simulator_support/ScenarioText.h"
#include "simulator_support/SimulatorFixture.h"
#include "simulator_support/UserBackups.h"
#include "simulator_support/WriteFailureCase.h"
#include "support/DataViewText.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
// The same product with other contents, as an edited EDID is.
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);
const Bytes otherProduct = TestBlocks::edid("NEW", 0x4321, "Written", 1);

// Builds one display's scenario text: a "display N" line, then any extra lines for that monitor
// (such as fault settings), then its EEPROM contents at device address 0xA0. The extra lines come
// before the EEPROM lines.
std::string monitor(int id, const Bytes& edid, const std::string& more = {})
{
    return "display " + std::to_string(id) + "\n" + more + eepromLines(0xA0, edid);
}

// A single adapter with a single monitor that holds original. The more argument passes extra
// scenario lines to that monitor only, as the failure and garble tests do.
std::string oneMonitor(const std::string& more = {})
{
    return "adl\n" + adapterLine(0, "P") + monitor(0, original, more);
}

// The data view's lines for bytes, as the tool prints them: one a line.
std::string dumpLines(const Bytes& bytes)
{
    // The data view text has CR LF line ends, and the tool's standard output has LF only. Dropping
    // every '\r' makes the two comparable. The cast narrows each wide character to one byte.
    std::string text;
    for (const wchar_t c : dataViewText(bytes)) {
        if (c != L'\r') {
            text += static_cast<char>(c);
        }
    }
    // The tool ends its output with a line break after the last line, so one is added here.
    return text + "\n";
}

// Returns the rest of the line that follows the first occurrence of prefix, without the '\n'. It
// returns empty when prefix is absent. For "x send=A0 00 receive=01" and "send=" it gives "A0 00
// receive=01".
std::string afterPrefix(const std::string& text, const std::string& prefix)
{
    const std::size_t start = text.find(prefix);
    if (start == std::string::npos) {
        return {};
    }
    // If no '\n' follows, end is npos and the length wraps to a huge value, so substr simply takes
    // everything to the end of the text.
    const std::size_t end = text.find('\n', start);
    return text.substr(start + prefix.size(), end - start - prefix.size());
}

class CliDisplayTest : public SimulatorFixture {
protected:
    std::filesystem::path file(const std::string& name, const Bytes& bytes) const
    {
        const auto path = folder / name;
        DataTestSupport::writeBytes(path, bytes);
        return path;
    }

    // What the monitor holds now, read by the tool itself.
    Bytes eeprom() const
    {
        const auto path = folder / "eeprom-now.bin";
        // Runs a separate "read -o" process, so the check goes through the tool's own read path.
        // Its bus traffic is logged, but dataWrites() does not count it, because a read only sends
        // the address and the offset.
        const CliProcess read = CliProcess::run({L"read", L"-o", path.wstring()});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        return DataTestSupport::readBytes(path);
    }

    // Transfers that carried data to the monitor: more than the device
    // address and the offset.
    std::ptrdiff_t dataWrites() const
    {
        // Counts logged block-access calls whose send part, cut at " receive=", is longer than "A0
        // 00" (5 characters). Such a call carried at least one data byte. A line without "send="
        // gives an empty string and is not counted.
        return std::ranges::count_if(simulatorLog("adl: ADL_Display_DDCBlockAccess_Get"), [](const std::string& line) {
            const std::string send = afterPrefix(line, "send=");
            return send.substr(0, send.find(" receive=")).size() > std::string("A0 00").size();
        });
    }

    static std::filesystem::path backupPath(const CliProcess& write)
    {
        const std::string line = afterPrefix(write.out, "The display's previous data are saved in ");
        // The backup sentence ends with a full stop after the path, so the last character is
        // dropped. A missing sentence gives an empty path, which the tests assert against before
        // they use it.
        return line.empty() ? std::filesystem::path() : std::filesystem::path(line.substr(0, line.size() - 1));
    }
};

TEST_F(CliDisplayTest, ListsInDisplayOrder)
{
    // The scenario gives ZETA before ALPHA and puts MIDDLE under the second library. The tool must
    // still number all three as one list with tab-separated columns.
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(0, "ZETA") + displayLines(1, "ALPHA") + "nvapi\ngpu\n"
                + displayLines(0, "MIDDLE"));
    const CliProcess list = CliProcess::run({L"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "1\tAMD\tOSK0100\tALPHA\n2\tNVIDIA\tOSK0100\tMIDDLE\n3\tAMD\tOSK0100\tZETA\n");
}

TEST_F(CliDisplayTest, NoMonitorAndNoVendorLibraryFailWithTheProgramsTexts)
{
    useScenario("adl\n" + adapterLine(0, "P"));
    const CliProcess none = CliProcess::run({L"list"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "No compatible displays found.\n");

    // For the lifetime of this object, both vendor libraries are replaced with nothing for the
    // tool's executable. The failure is then about GPUs rather than displays.
    const AppDllOverrides hidden(L"oskal-cli.exe", {{L"atiadlxx", L""}, {L"nvapi64", L""}});
    const CliProcess noLibrary = CliProcess::run({L"read"});
    EXPECT_EQ(noLibrary.exitCode, 1);
    EXPECT_EQ(noLibrary.err, "No compatible GPUs found.\n");
}

TEST_F(CliDisplayTest, ReadGivesTheEepromToAFileOrAsTheDataView)
{
    const Bytes displayId = TestBlocks::displayId("DID", 0x0042, "SECTION");
    // A DisplayID block at device address 0xA4 sits beside the EDID. A plain read must still give
    // the EDID at 0xA0.
    useScenario(oneMonitor() + eepromLines(0xA4, displayId));
    EXPECT_EQ(eeprom(), original);

    const CliProcess dump = CliProcess::run({L"read"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, dumpLines(original));

    const auto dat = folder / "displayid.dat";
    // With --displayid, the 0xA4 block is read. The ".dat" name makes the tool write its dump
    // format rather than raw bytes. loadFile must parse that dump back to the same bytes.
    const CliProcess read = CliProcess::run({L"read", L"--displayid", L"-o", dat.wstring()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    DisplayData loaded;
    ASSERT_TRUE(loaded.loadFile(dat.wstring()));
    EXPECT_EQ(loaded.bytes, displayId);
    EXPECT_EQ(DataTestSupport::readBytes(dat).front(), 'D') << "the dump format, chosen by the name";
}

TEST_F(CliDisplayTest, ChoosesByNumberOrProductIdAndRefusesAmbiguity)
{
    const Bytes other = TestBlocks::edid("OTH", 0x0001, "Other");
    // Displays 0 and 2 share a product ID, which makes a choice by product ID ambiguous. The
    // middle one has its own product ID, given here in lower case to the --display option.
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original) + monitor(1, other) + monitor(2, original));
    const CliProcess byId = CliProcess::run({L"read", L"--display", L"oth0001"});
    EXPECT_EQ(byId.exitCode, 0) << byId.err;
    EXPECT_EQ(byId.out, dumpLines(other));

    const CliProcess byNumber = CliProcess::run({L"read", L"--display", L"1"});
    EXPECT_EQ(byNumber.out, dumpLines(original));

    const CliProcess ambiguous = CliProcess::run({L"read", L"--display", L"OLD1234"});
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_EQ(ambiguous.err,
              "More than one display has the product ID OLD1234; choose one with --display:\n"
              "1\tAMD\tOLD1234\tOriginal\n"
              "2\tAMD\tOLD1234\tOriginal\n");
    // With three monitors and no --display option, the tool refuses to pick one.
    const CliProcess unnamed = CliProcess::run({L"read"});
    EXPECT_EQ(unnamed.exitCode, 1);

    // Numbers run from 1 to 3, so 4 is refused before any data goes out. dataWrites() confirms
    // that.
    const CliProcess outOfRange = CliProcess::run({L"write", L"--display", L"4", file("new.bin", desired).wstring()});
    EXPECT_EQ(outOfRange.exitCode, 1);
    EXPECT_EQ(outOfRange.err, "There is no display 4; displays are numbered 1 to 3.\n");
    EXPECT_EQ(dataWrites(), 0);
}

TEST_F(CliDisplayTest, WritesVerifiesAndTheBackupPutsTheOldDataBack)
{
    useScenario(oneMonitor());
    // The file is named .txt but holds raw bytes, because file() writes bytes. The write must
    // still put exactly desired on the monitor.
    const CliProcess write = CliProcess::run({L"write", file("new.txt", desired).wstring()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_NE(write.out.find("\nData written successfully.\n"), std::string::npos) << write.out;
    EXPECT_EQ(eeprom(), desired);

    const auto backup = backupPath(write);
    ASSERT_FALSE(backup.empty()) << write.out;
    // The backup's file name carries the block kind and the product ID that was on the display.
    EXPECT_NE(backup.filename().string().find("-EDID-OLD1234"), std::string::npos) << backup;
    EXPECT_EQ(DataTestSupport::readBytes(backup), original);

    // Writing the backup file back is the way to undo the write.
    const CliProcess restore = CliProcess::run({L"write", backup.wstring()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(eeprom(), original);
}

// The one case the runner also gives the i686 tool: a write through the
// 32-bit back end and its read back.
TEST_F(CliDisplayTest, WrittenBlockIsWhatTheNextReadGives)
{
    useScenario(oneMonitor());
    const CliProcess write = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    // The success line must be the last thing printed.
    EXPECT_TRUE(write.out.ends_with("\nData written successfully.\n")) << write.out;
    EXPECT_EQ(eeprom(), desired);
}

TEST_F(CliDisplayTest, DataAlreadyThereSendsNothing)
{
    useScenario(oneMonitor());
    // The first 128 bytes of original. The monitor already holds them, so the tool must report a
    // match and send no data at all.
    Bytes base(original.begin(), original.begin() + 128);
    const CliProcess write = CliProcess::run({L"write", file("base.bin", base).wstring()});
    EXPECT_EQ(write.exitCode, 0);
    EXPECT_EQ(write.out, "Data already matches display.\n");
    EXPECT_EQ(dataWrites(), 0);
}

// Each WriteFailureCase supplies monitor scenario lines that make the write fail, and the message
// the tool must print.
class CliWriteFailureTest : public CliDisplayTest, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(CliWriteFailureTest, ExitsWithThreeAndNamesTheBackup)
{
    useScenario(oneMonitor(GetParam().monitor));
    const CliProcess write = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    // Exit code 3 marks a failed write, as opposed to 1 for a refusal made before anything was
    // sent.
    EXPECT_EQ(write.exitCode, 3);
    const auto backup = backupPath(write);
    ASSERT_FALSE(backup.empty()) << write.out;
    EXPECT_EQ(DataTestSupport::readBytes(backup), original);
    EXPECT_EQ(write.err, GetParam().message + "\n");
    // In these cases the monitor must still hold original after the failure.
    EXPECT_EQ(eeprom(), original);
}

INSTANTIATE_TEST_SUITE_P(Monitors, CliWriteFailureTest, testing::ValuesIn(writeFailureCases), CaseName());

// The monitor takes the first page and then refuses every attempt at the
// next: it holds neither block, and only the backup gets its own back.
TEST_F(CliDisplayTest, WriteBrokenOffPartWayIsUndoneWithTheBackup)
{
    // fail-writes sets how the monitor refuses writes; the comment above gives the behaviour the
    // checks rely on.
    useScenario(oneMonitor("fail-writes 10 after 1\n"));
    const CliProcess write = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    EXPECT_EQ(write.exitCode, 3);
    const auto backup = backupPath(write);
    ASSERT_FALSE(backup.empty()) << write.out;
    EXPECT_EQ(write.err, "Failed to write data.\nThe display's previous data are saved in " + backup.string() + ".\n");
    const Bytes halfWritten = eeprom();
    // The two inequalities show that part of desired reached the EEPROM and part did not.
    EXPECT_NE(halfWritten, original);
    EXPECT_NE(halfWritten, desired);

    const CliProcess restore = CliProcess::run({L"write", backup.wstring()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(eeprom(), original);
}

TEST_F(CliDisplayTest, DoubtfulDataNeedForce)
{
    useScenario(oneMonitor() + eepromLines(0xA4, TestBlocks::displayId("DID", 0x0042, "SECTION")));
    Bytes bad = desired;
    // Byte 127 is the base block's checksum, so flipping one bit makes the checksum invalid.
    bad[127] ^= 0x01;
    const auto path = file("bad.bin", bad);
    const CliProcess refused = CliProcess::run({L"write", path.wstring()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "EDID checksum is invalid.\nNothing was written; give --force to write the data anyway.\n");
    // A valid EDID file written with --displayid is refused as DisplayID data.
    const CliProcess notDisplayId = CliProcess::run({L"write", L"--displayid", file("good.bin", desired).wstring()});
    EXPECT_EQ(notDisplayId.exitCode, 1);
    EXPECT_EQ(notDisplayId.err,
              "Data is not a valid DisplayID.\nNothing was written; give --force to write the data anyway.\n");
    EXPECT_EQ(dataWrites(), 0);

    const CliProcess forced = CliProcess::run({L"write", L"--force", path.wstring()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // With --force, the invalid block goes out unchanged, checksum included.
    EXPECT_EQ(eeprom(), bad);
}

TEST_F(CliDisplayTest, DryRunShowsThePagesAndSendsNothing)
{
    useScenario(oneMonitor());
    DisplayData changed(original);
    // Bytes 200 and 250 lie in the extension block, so fixing checksums also changes byte 255.
    // That makes 8-byte pages 0xC8 (bytes 200-207) and 0xF8 (bytes 248-255) the only ones that
    // differ. That is why the expected output says "2 page(s)".
    changed.bytes[200] ^= 0xFF;
    changed.bytes[250] ^= 0xFF;
    changed.fixEdidChecksums();
    const CliProcess dryRun = CliProcess::run({L"write", L"--dry-run", file("changed.bin", changed.bytes).wstring()});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
    // Only the output before "Bytes" is compared. Each page's line shows the first 23 characters
    // of its dump: eight bytes, each as two hex digits, with a space between each.
    EXPECT_EQ(dryRun.out.substr(0, dryRun.out.find("Bytes")),
              "Would send 2 page(s) to device A0, highest offset first:\n"
              "  offset F8: "
                  + dumpLines(Bytes(changed.bytes.begin() + 248, changed.bytes.end())).substr(0, 23)
                  + "\n"
                    "  offset C8: "
                  + dumpLines(Bytes(changed.bytes.begin() + 200, changed.bytes.begin() + 208)).substr(0, 23) + "\n");
    EXPECT_NE(dryRun.out.find("Nothing was sent."), std::string::npos);
    EXPECT_EQ(dataWrites(), 0);
    EXPECT_EQ(eeprom(), original);
}

// A script that loops over monitors must not put one product's EDID into
// another: the window would ask, the command line refuses unless --force.
TEST_F(CliDisplayTest, AnotherProductsFileIsRefusedUnlessForced)
{
    useScenario(oneMonitor());
    const auto path = file("other.bin", otherProduct);
    const CliProcess refused = CliProcess::run({L"write", path.wstring()});
    EXPECT_EQ(refused.exitCode, 1);
    // A refusal prints nothing to standard output; only the error text appears.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "Product ID does not match display: the file is for NEW4321, the display is OLD1234.\n"
              "Nothing was written; give --force to write the data anyway.\n");
    const CliProcess dryRun = CliProcess::run({L"write", L"--dry-run", path.wstring()});
    EXPECT_EQ(dryRun.exitCode, 1) << "a dry run is refused alike";
    EXPECT_EQ(dataWrites(), 0);
    EXPECT_EQ(simulatorLog("adl: ADL_Display_DDCBlockAccess_Get").size(), 4u)
        << "only the listing's EDID read (offset write and read) of each of the two runs: the refusal comes before "
           "the monitor is read again";

    const CliProcess forced = CliProcess::run({L"write", L"--force", path.wstring()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(eeprom(), otherProduct);
}

// Only the first 256 bytes of a longer file are a block; the user hears so
// before they go out.
TEST_F(CliDisplayTest, AFileLongerThanABlockIsWrittenUpToItsLimitAndSaysSo)
{
    useScenario(oneMonitor());
    // The last argument 3 gives a 512-byte EDID, as the next line asserts. Only its first 256
    // bytes fit one write.
    const Bytes longer = TestBlocks::edid("OLD", 0x1234, "Longer", 3);
    ASSERT_EQ(longer.size(), 512u);
    const CliProcess write = CliProcess::run({L"write", file("longer.bin", longer).wstring()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    // The warning goes to standard error, yet the exit code stays 0 and the write goes ahead.
    EXPECT_EQ(write.err, "File contains more than 256 bytes.\nOnly the first 256 bytes were loaded.\n");
    EXPECT_EQ(eeprom(), Bytes(longer.begin(), longer.begin() + 256));
}

// A file where the user's backup folder should be, for as long as it lives;
// a folder that was there is put aside and brought back.
class BlockedBackupFolder {
public:
    BlockedBackupFolder()
    {
        // An existing folder is moved aside so that it is not lost. The filesystem calls here
        // throw on failure, which stops the test before any write.
        if (std::filesystem::exists(folder)) {
            std::filesystem::rename(folder, aside);
        }
        // The parent is created first so that the blocking file can be made even when the parent
        // folder did not exist.
        std::filesystem::create_directories(folder.parent_path());
        // A one-byte file at the folder's path means the tool can neither create nor use the
        // folder.
        DataTestSupport::writeBytes(folder, {0});
    }
    // Copies are deleted because two owners would each remove the file and restore the folder.
    BlockedBackupFolder(const BlockedBackupFolder&) = delete;
    BlockedBackupFolder& operator=(const BlockedBackupFolder&) = delete;
    // The error_code overloads mean cleanup never throws. The file is removed first, so that the
    // set-aside folder can be renamed back into its place.
    ~BlockedBackupFolder()
    {
        std::error_code ignored;
        std::filesystem::remove(folder, ignored);
        if (std::filesystem::exists(aside)) {
            std::filesystem::rename(aside, folder, ignored);
        }
    }

private:
    const std::filesystem::path folder = userBackupFolder();
    // aside is built from folder, which is declared first and so is initialised first.
    const std::filesystem::path aside = folder.string() + "-aside";
};

// With nowhere to keep the monitor's block, nothing may go out: a write that
// broke off would leave no way back.
TEST_F(CliDisplayTest, NothingIsSentWhenTheBackupCannotBeSaved)
{
    useScenario(oneMonitor());
    const auto path = file("new.bin", desired);
    {
        const BlockedBackupFolder blocked;
        const CliProcess write = CliProcess::run({L"write", path.wstring()});
        EXPECT_EQ(write.exitCode, 1);
        EXPECT_EQ(write.out, "");
        EXPECT_EQ(write.err, "Failed to save a backup of the display's data.\n");
    }
    EXPECT_EQ(dataWrites(), 0);
    EXPECT_EQ(eeprom(), original);
}

// One read warning case: name names the test instance, scenario is the simulator text, words are
// the tool's arguments, and warning is the expected standard error.
struct SizeWarningCase {
    std::string name;
    std::string scenario;
    std::vector<std::wstring> words;
    std::string warning;
};

class CliReadWarningTest : public CliDisplayTest, public testing::WithParamInterface<SizeWarningCase> {};

// The read still gives what it read; the warning goes to standard error.
TEST_P(CliReadWarningTest, SaysWhatTheDataDeclareBeyondTheRead)
{
    useScenario(GetParam().scenario);
    const CliProcess read = CliProcess::run(GetParam().words);
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // The warning must be the whole of standard error, with exit code 0 and the data still
    // printed.
    EXPECT_EQ(read.err, GetParam().warning);
    EXPECT_EQ(std::count(read.out.begin(), read.out.end(), '\n'), 16) << "the 256 bytes read, 16 to a line";
}

// The first of the 512 bytes that the EDID declares.
Bytes edidDeclaringFourBlocks()
{
    // A 512-byte EDID cut to 256 bytes. Its extension count still declares four blocks, more than
    // the read takes.
    const Bytes edid = TestBlocks::edid("BIG", 0x0003, "Big", 3);
    return Bytes(edid.begin(), edid.begin() + 256);
}

Bytes displayIdAnnouncingASecondSection()
{
    DisplayData data(TestBlocks::displayId("DID", 0x0042, "SECTION"));
    // Byte 3 is set to 1 to announce a second section, then the checksums are refreshed. The zero
    // padding to 256 bytes is added after the checksum fix.
    data.bytes[3] = 1;
    data.fixDisplayIdChecksums();
    data.bytes.resize(256, 0);
    return data.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Eeproms, CliReadWarningTest,
    testing::Values(SizeWarningCase{"EdidWithThreeExtensions",
                                    "adl\n" + adapterLine(0, "P") + monitor(0, edidDeclaringFourBlocks()),
                                    {L"read"},
                                    "Data contains more than 256 bytes.\nOnly the first 256 bytes were read.\n"},
                    SizeWarningCase{"DisplayIdWithASecondSection",
                                    oneMonitor() + eepromLines(0xA4, displayIdAnnouncingASecondSection()),
                                    {L"read", L"--displayid"},
                                    "Data contains more than 256 bytes.\nOnly the first 256 bytes were read.\n"}),
    CaseName());

// The extension count corrupted to 0 while bytes 128-255 still hold the
// monitor's CTA block: it declares 128 bytes.
const Bytes corruptedCount = DataTestSupport::with(original, 126, {0});

// The backup holds all 256 bytes the write changed, restore lists it and
// puts every byte back, and the next write's backup shows them there.
TEST_F(CliDisplayTest, RestorePutsBackEveryByteTheWriteChanged)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, corruptedCount));
    const CliProcess write = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    const auto backup = backupPath(write);
    // The backup keeps all 256 bytes, even though the corrupted count declares only 128.
    EXPECT_EQ(DataTestSupport::readBytes(backup), corruptedCount);

    const std::ptrdiff_t writtenBefore = dataWrites();
    // restore with no file lists backups. Its first line ends with tab-separated kind, size,
    // serial, product ID and path, and listing sends no data.
    const CliProcess list = CliProcess::run({L"restore"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const std::string listed = list.out.substr(0, list.out.find('\n'));
    EXPECT_TRUE(listed.ends_with("\tEDID\t256 bytes\tserial none\tOLD1234\t" + backup.string())) << listed;
    EXPECT_EQ(dataWrites(), writtenBefore) << "listing writes nothing";

    const CliProcess restore = CliProcess::run({L"restore", backup.wstring()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_NE(restore.out.find("Data written successfully.\n"), std::string::npos) << restore.out;
    // A restore is itself a write, so it makes a backup of what it replaced, which is desired.
    EXPECT_EQ(DataTestSupport::readBytes(backupPath(restore)), desired);

    const CliProcess again = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // Writing desired again backs up corruptedCount, with bytes 128-255 included. This proves the
    // restore wrote every byte back.
    EXPECT_EQ(DataTestSupport::readBytes(backupPath(again)), corruptedCount) << "restored untrimmed";
}

TEST_F(CliDisplayTest, RestoreRefusesAnotherProductOrAddressUnlessForced)
{
    useScenario(oneMonitor() + eepromLines(0xA4, TestBlocks::displayId("DID", 0x0042, "SECTION")));
    // The file's name gives the block kind and product ID in the same form the tool uses for its
    // backups.
    const auto other = file("20261216-153012-EDID-NEW4321.bin", otherProduct);
    const CliProcess refused = CliProcess::run({L"restore", other.wstring()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Product ID does not match display: the file is for NEW4321, the display is OLD1234.\n"
              "Nothing was written; give --force to write the data anyway.\n");
    const auto own = file("20261216-153012-EDID-OLD1234.bin", original);
    // An EDID backup restored with --displayid is refused; the error names both device addresses.
    const CliProcess wrongAddress = CliProcess::run({L"restore", L"--displayid", own.wstring()});
    EXPECT_EQ(wrongAddress.exitCode, 1);
    EXPECT_EQ(wrongAddress.err,
              "The backup is of the EDID (A0), not of the DisplayID (A4).\n"
              "Nothing was written; give --force to write the data anyway.\n");
    EXPECT_EQ(dataWrites(), 0);

    // With --force, another product's backup is written anyway.
    const CliProcess forced = CliProcess::run({L"restore", L"--force", other.wstring()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(eeprom(), otherProduct);
}

TEST_F(CliDisplayTest, ReadsThatDifferOnceThenAgreeAreWritten)
{
    // The enumeration's read is clean; the write's first read is garbled.
    useScenario(oneMonitor("garble-reads 1 after 1\n"));
    const CliProcess write = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    // The write still succeeds. The backup must hold original, so the garbled read is never the
    // one saved.
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(DataTestSupport::readBytes(backupPath(write)), original);
    // Every process that loads the scenario garbles a read: the EEPROM, kept
    // in the state file, is read back over a quiet bus.
    useScenario(oneMonitor());
    EXPECT_EQ(eeprom(), desired);
}

TEST_F(CliDisplayTest, ReadsThatNeverAgreeSendNothing)
{
    // Here the garbled reads never let two reads agree. The tool gives up before sending anything
    // and prints nothing to standard output.
    useScenario(oneMonitor("garble-reads 3 after 1\n"));
    const CliProcess write = CliProcess::run({L"write", file("new.bin", desired).wstring()});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err, "The display's data could not be read the same way twice. Nothing was written.\n");
    EXPECT_EQ(write.out, "");
    EXPECT_EQ(dataWrites(), 0);
}

TEST_F(CliDisplayTest, TheHeaderRepeatedIsRefusedUnlessForced)
{
    useScenario(oneMonitor());
    // Data made of the EDID header repeated over and over is refused as a transfer fault unless
    // --force is given.
    const CliProcess write = CliProcess::run({L"write", file("repeat.bin", TestBlocks::headerRepeated()).wstring()});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err,
              "Data are a transfer fault: EDID header repeated.\n"
              "Nothing was written; give --force to write the data anyway.\n");
    EXPECT_EQ(dataWrites(), 0);
}

TEST_F(CliDisplayTest, AReadOfTheHeaderRepeatedIsNamedAndKeptAsRead)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, TestBlocks::headerRepeated()));
    const CliProcess read = CliProcess::run({L"read"});
    // Reading such data still succeeds: the warning goes to standard error and the bytes are
    // printed unchanged.
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.err,
              "The data read are the EDID header (00 FF FF FF FF FF FF 00) again and again: the display "
              "adapter did not pass the display's data on. They are shown as read; do not repair them or "
              "write them to a display.\n");
    EXPECT_EQ(read.out, dumpLines(TestBlocks::headerRepeated()));
}

} // namespace
