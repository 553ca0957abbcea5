// oskal-cli's display commands on Linux, as a second process on a kernel
// that umockdev simulates: what it prints, its exit codes, what the
// simulated EEPROMs hold afterwards, and every transfer on every bus.

#include "KernelFixture.h"

#include "simulator_support/ScenarioText.h"
#include "simulator_support/WriteFailureCase.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// The monitor's starting EDID in most tests. With one extension it spans 256 bytes, which the
// dry-run and one-byte tests need, since they change bytes 200 and 250. It shares vendor and
// product with desired, so the product check lets writes through and backups end in
// -EDID-OLD1234.bin.
const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
// The same product with other contents, as an edited EDID is.
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);

// The core's EDID read: the offset, then 256 bytes.
const std::string offsetZero = "I2C_RDWR 0x50 w 1: 00 -> ok";
// One read covers the base block and its single extension, because the core reads 256 bytes after
// setting offset 0.
const std::string readAll = "I2C_RDWR 0x50 r 256 -> ok";
// The pair each EDID read leaves in a bus's log. The enumeration in every run adds one pair, and a
// write adds two more before it sends anything.
const Lines edidRead = {offsetZero, readAll};
// The same read where the driver takes no I2C_RDWR.
const Lines plainEdidRead = {"I2C_SLAVE 0x50", "write 0x50 w 1: 00 -> ok", "I2C_SLAVE 0x50", "read 0x50 r 256 -> ok"};

// Concatenates the parts in the order given, so expected logs can be built from the shared pieces.
// An empty part adds nothing.
Lines joined(std::initializer_list<Lines> parts)
{
    Lines lines;
    for (const Lines& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

// Scenario text for one adapter whose EEPROM holds edid at 0xA0. The extra lines come before the
// EEPROM lines so that faults, below-card and similar settings apply to this adapter. For example,
// adapter(5, original, "fail-reads 1\n") gives "adapter 5", "fail-reads 1", then the EEPROM lines.
std::string adapter(int number, const Bytes& edid, const std::string& more = {})
{
    return "adapter " + std::to_string(number) + "\n" + more + eepromLines(0xA0, edid);
}

// A connector with a "ddc N" line is linked to adapter N. Tests that want a connector without a
// DDC channel write the bare "connector NAME" line instead.
std::string connector(const std::string& name, int ddc)
{
    return "connector " + name + "\nddc " + std::to_string(ddc) + "\n";
}

// One monitor on card0's HDMI-A-1, through adapter 5.
constexpr int monitorBus = 5;

// Adapter 5 holding edid, card 0 on amdgpu, and HDMI-A-1 linked to adapter 5. The more argument
// lands before the EEPROM lines, so the monitor's faults or a second EEPROM at 0xA4 belong to
// adapter 5.
std::string oneMonitor(const Bytes& edid = original, const std::string& more = {})
{
    return adapter(monitorBus, edid, more) + "card 0 amdgpu\n" + connector("HDMI-A-1", monitorBus);
}

// The data view's lines for bytes.
std::string dumpLines(const Bytes& bytes)
{
    // Upper-case digits, to match the CLI's data view byte for byte.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
        // A newline follows every 16th byte and the last byte, and a space follows the rest. Three
        // bytes 00 FF 1A give "00 FF 1A\n"; twenty bytes give a full 16-byte line, then a 4-byte
        // line.
        text += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return text;
}

std::string hexText(const Bytes& bytes)
{
    // Each byte takes three characters, so size*3-1 drops only the final newline. Eight bytes give
    // 24 characters, of which 23 are kept. The callers pass pages of 8 bytes, which stay on one
    // line.
    return dumpLines(bytes).substr(0, bytes.size() * 3 - 1);
}

std::filesystem::path backupPath(const CliInBed& write)
{
    // The path is cut from stdout between this prefix and the ".\n" that ends the sentence.
    const std::string prefix = "The display's previous data are saved in ";
    const std::size_t start = write.out.find(prefix);
    if (start == std::string::npos) {
        // An empty path means the run named no backup; the failure tests assert against this.
        return {};
    }
    const std::size_t end = write.out.find(".\n", start);
    return write.out.substr(start + prefix.size(), end - start - prefix.size());
}

// What a write says after its report: the kernel's copy stays until the
// monitor is reconnected, and amdgpu's re-probe.
std::string keptCopy(const std::string& connector, const std::string& driver)
{
    // Builds the sentence a write prints after its report, so the backup tests can match the end
    // of stdout exactly.
    std::string text = "The kernel, and with it the desktop, keeps its copy of the old EDID (/sys/class/drm/"
        + connector + "/edid) until the monitor is reconnected.";
    // For "card0-HDMI-A-1", substr(4, 1) takes the card digit "0" and substr(6) takes "HDMI-A-1".
    // The result is the path /sys/kernel/debug/dri/0/HDMI-A-1/trigger_hotplug, which only holds
    // for single-digit card numbers. Only amdgpu gets this sentence; the i915 test expects it
    // absent.
    if (driver == "amdgpu") {
        text += " amdgpu reads it again without unplugging when root writes 1 to /sys/kernel/debug/dri/"
            + connector.substr(4, 1) + "/" + connector.substr(6) + "/trigger_hotplug.";
    }
    return text + "\n";
}

// Transfers that carried data to a monitor's EEPROM: a message to 0x50 or
// 0x52 with more than the offset.
std::ptrdiff_t dataWrites(const Lines& lines)
{
    // A line counts once if any message in it writes more than one byte to 0x50 or 0x52. A single
    // byte is only the offset that comes before a read.
    const auto carriesData = [](const std::string& line) {
        for (const std::string device : {"0x50 w ", "0x52 w "}) {
            // Every occurrence is searched, since one I2C_RDWR line can join several messages with
            // " + ".
            for (std::size_t at = line.find(device); at != std::string::npos; at = line.find(device, at + 1)) {
                // stoi reads the leading digits of the length. "0x50 w 9: F8 ..." gives 9 and
                // counts; "0x50 w 1: 00" gives 1 and does not. The plain "write 0x50 w 1" form
                // matches too, while the segment pointer at 0x30 never does.
                if (std::stoi(line.substr(at + device.size())) > 1) {
                    return true;
                }
            }
        }
        return false;
    };
    return std::ranges::count_if(lines, carriesData);
}

// Each test builds its own kernel with useKernel, then runs oskal-cli against it and inspects the
// adapters' logs and EEPROMs.
class LinuxDisplayTest : public KernelFixture {};

TEST_F(LinuxDisplayTest, ListsConnectedConnectorsByCardNumberThenName)
{
    // Card 10 comes first in the text and card 2 second, and names are out of order within each
    // card. The expected listing sorts cards by number (2 before 10, which string order would
    // reverse) and then names (DP-2 before HDMI-A-1, DP-1 before eDP-1). DP-1 on card 10 uses
    // ddc-inside, so its adapter sits inside the connector folder with no ddc link. The connector
    // without a DDC channel is still listed.
    useKernel(adapter(5, TestBlocks::edid("OSK", 0x0100, "ZETA")) + adapter(6, TestBlocks::edid("OSK", 0x0100, "GONE"))
              + adapter(7, TestBlocks::edid("OSK", 0x0100, "ALPHA"))
              + adapter(8, TestBlocks::edid("OSK", 0x0100, "BETA")) + "card 10 i915\n" + connector("eDP-1", 8)
              + "connector DP-1\nddc-inside 7\n" + "card 2 amdgpu\n" + connector("HDMI-A-1", 5)
              + "connector DP-1 disconnected\nddc 6\nconnector DP-2\n");
    const CliInBed list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out,
              "1\tcard2-DP-2\tamdgpu\t-\tno DDC channel\n"
              "2\tcard2-HDMI-A-1\tamdgpu\tOSK0100\tZETA\n"
              "3\tcard10-DP-1\ti915\tOSK0100\tALPHA\n"
              "4\tcard10-eDP-1\ti915\tOSK0100\tBETA\n");
    // Each connected connector's bus is opened once and read once by the single enumeration.
    for (const int bus : {5, 7, 8}) {
        EXPECT_EQ(log(bus), joined({{"open"}, edidRead})) << "i2c-" << bus;
    }
    // GONE, behind the disconnected connector, is never read.
    EXPECT_EQ(log(6), Lines{}) << "the disconnected connector's bus";
}

TEST_F(LinuxDisplayTest, ConnectorWithoutDdcChannelIsRefusedWithTheReason)
{
    // DP-3 has no ddc line. It sorts before HDMI-A-1, so "--display 1" in the write below names
    // DP-3, not the monitor.
    useKernel(oneMonitor() + "connector DP-3\n");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"read", "--display", "card0-DP-3"},
          std::vector<std::string>{"write", "--display", "1", file("new.bin", desired).string()}}) {
        const CliInBed refused = run(words);
        EXPECT_EQ(refused.exitCode, 1) << words.front();
        EXPECT_EQ(refused.err,
                  "card0-DP-3 has no DDC channel: its driver links no I2C adapter to the connector, and the "
                  "kernel holds no EDID for it by which to tell its adapter among the card's, so its monitor can "
                  "be neither read nor written.\n");
    }
    // Both refused runs still enumerate, so HDMI-A-1's EDID is read once per run and nothing else
    // reaches the bus.
    EXPECT_EQ(log(monitorBus), joined({{"open"}, edidRead, {"open"}, edidRead}));
}

TEST_F(LinuxDisplayTest, ReadGivesTheEepromToAFileOrAsTheDataView)
{
    const Bytes displayId = TestBlocks::displayId("DID", 0x0042, "SECTION");
    // The DisplayID sits in a second EEPROM at 0xA4 on the same adapter as the EDID.
    useKernel(oneMonitor(original, eepromLines(0xA4, displayId)));
    const CliInBed dump = run({"read"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // Without --display, the only connected monitor is chosen and its EDID is printed as the data
    // view.
    EXPECT_EQ(dump.out, dumpLines(original));

    // Only the transfers of the next run are checked, from this index on.
    const std::size_t before = log(monitorBus).size();
    const auto dat = scratch / "displayid.dat";
    const CliInBed read = run({"read", "--display", "card0-HDMI-A-1", "--displayid", "-o", dat.string()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    DisplayData loaded;
    ASSERT_TRUE(loaded.loadFile(dat.wstring()));
    EXPECT_EQ(loaded.bytes, displayId);
    // The enumeration reads the EDID at 0x50, then --displayid reads 256 bytes at 0x52, the 7-bit
    // form of 0xA4.
    EXPECT_EQ(log(monitorBus, before),
              joined({{"open"}, edidRead, {"I2C_RDWR 0x52 w 1: 00 -> ok", "I2C_RDWR 0x52 r 256 -> ok"}}));

    // The lower-case product ID still selects the monitor.
    const CliInBed byId = run({"read", "--display", "old1234"});
    EXPECT_EQ(byId.out, dumpLines(original)) << byId.err;
}

TEST_F(LinuxDisplayTest, ChoosesByNumberConnectorOrProductIdAndRefusesAmbiguity)
{
    const Bytes other = TestBlocks::edid("OTH", 0x0001, "Other");
    // DP-1 and DP-2 carry the same product, so only DP-1's HDMI-A-1 neighbour has a unique product
    // ID.
    useKernel(adapter(5, original) + adapter(6, original) + adapter(7, other) + "card 0 amdgpu\n" + connector("DP-1", 5)
              + connector("DP-2", 6) + connector("HDMI-A-1", 7));
    EXPECT_EQ(run({"read", "--display", "oth0001"}).out, dumpLines(other));
    // Display 3 is HDMI-A-1: DP-1 and DP-2 sort ahead of it.
    EXPECT_EQ(run({"read", "--display", "3"}).out, dumpLines(other));
    EXPECT_EQ(run({"read", "--display", "card0-DP-2"}).out, dumpLines(original));

    // OLD1234 matches two displays, so the run refuses and lists both.
    const CliInBed ambiguous = run({"read", "--display", "OLD1234"});
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_EQ(ambiguous.err,
              "More than one display has the product ID OLD1234; choose one with --display:\n"
              "1\tcard0-DP-1\tamdgpu\tOLD1234\tOriginal\n"
              "2\tcard0-DP-2\tamdgpu\tOLD1234\tOriginal\n");
    // With three connected displays and no --display, the run refuses.
    const CliInBed unnamed = run({"read"});
    EXPECT_EQ(unnamed.exitCode, 1);
    EXPECT_TRUE(unnamed.err.starts_with("More than one display is connected; choose one with --display:\n"))
        << unnamed.err;

    // Only three displays exist, so number 4 is refused before anything is written.
    const CliInBed outOfRange = run({"write", "--display", "4", file("new.bin", desired).string()});
    EXPECT_EQ(outOfRange.exitCode, 1);
    EXPECT_EQ(outOfRange.err, "There is no display 4; displays are numbered 1 to 3.\n");
    // None of the runs above sent data to any bus.
    for (const int bus : {5, 6, 7}) {
        EXPECT_EQ(dataWrites(log(bus)), 0) << "i2c-" << bus;
    }
}

// find takes the EDID as read does, damaged as it is, for the product ID,
// the order and the unit's fields, and sends nothing to the monitor.
TEST_F(LinuxDisplayTest, FindTakesTheMonitorsOwnEdidAndSerial)
{
    // The damaged EDID is taken from the shared test data and put in the monitor's EEPROM as it
    // stands.
    const std::filesystem::path collection = DataTestSupport::dataDir() / "collection";
    useKernel(oneMonitor(TestFiles::readBytes(collection / "monitor-extension-damaged.bin")));
    const auto restored = scratch / "restored.bin";
    const CliInBed find = run({"find", "--display", "card0-HDMI-A-1", "--in", (collection / "layout").string(),
                               "--pick", "1", "-o", restored.string()});
    EXPECT_EQ(find.exitCode, 0) << find.err;
    // The candidate line must report the match against the display's readable blocks, which shows
    // find used the damaged EEPROM contents.
    EXPECT_NE(find.out.find("\n1\t1 entry\tOSKAL TEST\t2021\t256 bytes, 1 extension\t1920x1080 at 60.00 Hz\tmatches "
                            "the display's readable blocks\n"),
              std::string::npos)
        << find.out;
    // The serial number, serial text and date come from the monitor's own EDID, not from the
    // collection entry.
    EXPECT_NE(find.out.find("Serial number: 777001, the display's own.\nSerial text: OSKMON777, the display's own.\n"
                            "Made: week 23 of 2022, the display's own.\n"),
              std::string::npos)
        << find.out;
    DisplayData written;
    ASSERT_TRUE(written.loadFile(restored.wstring()));
    // Whatever find wrote to the file must carry valid checksums.
    EXPECT_TRUE(written.edidChecksumValid());
    // find only reads the monitor.
    EXPECT_EQ(dataWrites(log(monitorBus)), 0);
}

TEST_F(LinuxDisplayTest, DataAlreadyThereSendsNothing)
{
    useKernel(oneMonitor());
    // The file holds only the first 128 bytes of original. It still counts as already on the
    // display, so nothing is sent.
    const CliInBed write = run({"write", file("base.bin", Bytes(original.begin(), original.begin() + 128)).string()});
    EXPECT_EQ(write.exitCode, 0);
    EXPECT_EQ(write.out, "Data already matches display.\n");
    EXPECT_EQ(dataWrites(log(monitorBus)), 0);
}

TEST_F(LinuxDisplayTest, DoubtfulDataNeedForce)
{
    useKernel(oneMonitor());
    Bytes bad = desired;
    // Byte 127 is the base block's checksum, so flipping its lowest bit invalidates the file
    // without changing any field.
    bad[127] ^= 0x01;
    const auto path = file("bad.bin", bad);
    const CliInBed refused = run({"write", path.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "EDID checksum is invalid.\nNothing was written; give --force to write the data anyway.\n");
    EXPECT_EQ(dataWrites(log(monitorBus)), 0);

    const CliInBed forced = run({"write", "--force", path.string()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // With --force the bad checksum is written as given.
    EXPECT_EQ(eeprom(monitorBus), bad);
}

TEST_F(LinuxDisplayTest, DryRunShowsThePagesAndSendsNothing)
{
    useKernel(oneMonitor());
    DisplayData changed(original);
    // Bytes 200 and 250 fall in the 8-byte pages at offsets 200 (C8) and 248 (F8).
    changed.bytes[200] ^= 0xFF;
    changed.bytes[250] ^= 0xFF;
    // Repairing the checksums changes byte 255 as well, which lies in the F8 page, so still only
    // two pages differ.
    changed.fixEdidChecksums();
    const CliInBed dryRun = run({"write", "--dry-run", file("changed.bin", changed.bytes).string()});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out,
              "Would send 2 page(s) to device A0, highest offset first:\n"
              "  offset F8: "
                  + hexText(Bytes(changed.bytes.begin() + 248, changed.bytes.end()))
                  + "\n  offset C8: " + hexText(Bytes(changed.bytes.begin() + 200, changed.bytes.begin() + 208))
                  + "\nBytes that a page does not store would follow one by one. Nothing was sent.\n");
    // The enumeration's read, then the write's two agreeing reads.
    EXPECT_EQ(log(monitorBus), joined({{"open"}, edidRead, edidRead, edidRead}));
    // The dry run reads three times but leaves the EEPROM unchanged.
    EXPECT_EQ(eeprom(monitorBus), original);
}

// A monitor that does not answer stays listed: its connector says it is
// there, and its EEPROM may be the one to repair.
TEST_F(LinuxDisplayTest, MonitorThatDoesNotAnswerIsListedWithoutIdentity)
{
    // fail-reads 1 makes the first read fail and later reads answer.
    useKernel(oneMonitor(original, "fail-reads 1\n"));
    const CliInBed list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "1\tcard0-HDMI-A-1\tamdgpu\t-\tUnknown Display\n");
    // The failed 256-byte read is not retried during enumeration. The connector is listed as
    // Unknown Display because its status says connected.
    EXPECT_EQ(log(monitorBus), Lines({"open", offsetZero, "I2C_RDWR 0x50 r 256 -> ENXIO"}));

    // The next run's read gets the one failure out of the way, so it reads the full EDID.
    const CliInBed read = run({"read"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, dumpLines(original));
}

TEST_F(LinuxDisplayTest, OneByteChangeCostsOnePagePacketAndOneReadBack)
{
    useKernel(oneMonitor());
    DisplayData changed(original);
    // Byte 250 and the extension checksum at 255 both lie in the page at 248, so the change costs
    // one packet.
    changed.bytes[250] ^= 0x01;
    changed.fixEdidChecksums();
    const CliInBed write = run({"write", file("changed.bin", changed.bytes).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(eeprom(monitorBus), changed.bytes);
    const Bytes page(changed.bytes.begin() + 248, changed.bytes.end());
    // The enumeration read and the write's two agreeing reads come first, then one 9-byte packet
    // (the offset F8 plus 8 data bytes), then one read back to verify.
    EXPECT_EQ(
        log(monitorBus),
        joined(
            {{"open"}, edidRead, edidRead, edidRead, {"I2C_RDWR 0x50 w 9: F8 " + hexText(page) + " -> ok"}, edidRead}));
}

// environment maps a variable name to the value set for the run. nullopt removes the variable.
// folder is the expected backup folder relative to scratch.
struct BackupCase {
    std::string name;
    std::map<std::string, std::optional<std::string>> environment;
    std::string folder;
};

class LinuxBackupTest : public KernelFixture, public testing::WithParamInterface<BackupCase> {};

TEST_P(LinuxBackupTest, WritesVerifiesAndTheBackupPutsTheOldDataBack)
{
    useKernel(oneMonitor());
    // The case's variables override the fixture's environment before the write runs.
    for (const auto& [name, value] : GetParam().environment) {
        environment[name] = value;
    }
    const CliInBed write = run({"write", file("new.txt", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    // The write ends with its success line and the kernel-copy sentence for amdgpu.
    EXPECT_TRUE(write.out.ends_with("\nData written successfully.\n" + keptCopy("card0-HDMI-A-1", "amdgpu")))
        << write.out;
    EXPECT_EQ(eeprom(monitorBus), desired);

    const auto backup = backupPath(write);
    // The folder the CLI reports must be the one the case's environment selects.
    EXPECT_EQ(backup.parent_path(), scratch / GetParam().folder) << write.out;
    EXPECT_TRUE(backup.filename().string().ends_with("-EDID-OLD1234.bin")) << backup;
    EXPECT_EQ(DataTestSupport::readBytes(backup), original);

    // Writing the backup back puts the original bytes on the monitor.
    const CliInBed restore = run({"write", backup.string()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(eeprom(monitorBus), original);
}

// With no changes the fixture's XDG_STATE_HOME points under scratch/state. When the variable is
// unset, or holds a relative path, the backup goes under HOME/.local/state instead.
INSTANTIATE_TEST_SUITE_P(StateFolders, LinuxBackupTest,
                         testing::Values(BackupCase{"XdgStateHome", {}, "state/oskal/backups"},
                                         BackupCase{"DefaultUnderHome",
                                                    {{"XDG_STATE_HOME", std::nullopt}},
                                                    "home/.local/state/oskal/backups"},
                                         BackupCase{"RelativeXdgStateHomeIgnored",
                                                    {{"XDG_STATE_HOME", "relative/state"}},
                                                    "home/.local/state/oskal/backups"}),
                         CaseName());

// The cases come from writeFailureCases: monitors whose faults make the write fail after the
// backup is saved.
class LinuxWriteFailureTest : public KernelFixture, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(LinuxWriteFailureTest, ExitsWithThreeAndNamesTheBackup)
{
    useKernel(oneMonitor(original, GetParam().monitor));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    // Exit code 3 is a failed write after the backup exists.
    EXPECT_EQ(write.exitCode, 3);
    const auto backup = backupPath(write);
    ASSERT_FALSE(backup.empty()) << write.out;
    EXPECT_EQ(DataTestSupport::readBytes(backup), original);
    EXPECT_EQ(write.err, GetParam().message + "\n");
    // Each failure case leaves the EEPROM as it was.
    EXPECT_EQ(eeprom(monitorBus), original);
}

INSTANTIATE_TEST_SUITE_P(Monitors, LinuxWriteFailureTest, testing::ValuesIn(writeFailureCases), CaseName());

// The monitor takes the first page and then refuses every attempt at the
// next: it holds neither block, and only the backup gets its own back.
TEST_F(LinuxDisplayTest, WriteBrokenOffPartWayIsUndoneWithTheBackup)
{
    // fail-writes 10 after 1 lets the first page packet through, then refuses the next ten, which
    // outlasts the core's retries.
    useKernel(oneMonitor(original, "fail-writes 10 after 1\n"));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 3);
    const auto backup = backupPath(write);
    ASSERT_FALSE(backup.empty()) << write.out;
    EXPECT_EQ(write.err, "Failed to write data.\nThe display's previous data are saved in " + backup.string() + ".\n");
    const Bytes halfWritten = eeprom(monitorBus);
    // The EEPROM holds part of each, so only the backup restores it.
    EXPECT_NE(halfWritten, original);
    EXPECT_NE(halfWritten, desired);

    const CliInBed restore = run({"write", backup.string()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(eeprom(monitorBus), original);
}

// A refused transfer is the device's answer: the core tries the packet
// again, and the write goes through.
TEST_F(LinuxDisplayTest, RefusedPacketsAreSentAgain)
{
    // Three refusals per packet; the assertions below need a fourth attempt to succeed.
    useKernel(oneMonitor(original, "fail-writes 3\n"));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(eeprom(monitorBus), desired);
    const Lines lines = log(monitorBus);
    const auto refused =
        std::ranges::find_if(lines, [](const std::string& line) { return line.ends_with(" -> ENXIO"); });
    // The first refused line must have at least four lines from it to the end, so refused + 4
    // stays inside the log.
    ASSERT_GE(std::distance(refused, lines.end()), 4) << "no packet was refused three times";
    // Strips " -> ENXIO" so the retried attempts can be compared as the same packet.
    const std::string packet = refused->substr(0, refused->size() - std::string(" -> ENXIO").size());
    EXPECT_TRUE(packet.starts_with("I2C_RDWR 0x50 w 9: ")) << packet;
    // The same packet is sent four times in a row: three refusals, then acceptance.
    EXPECT_EQ(Lines(refused, refused + 4),
              Lines({packet + " -> ENXIO", packet + " -> ENXIO", packet + " -> ENXIO", packet + " -> ok"}));
}

// Faults drawn at random from a fixed seed: page packets refused now and
// then, which the core's retries and the verification get past. A refused
// read stops a write before anything is sent, so the seed is one whose
// faults spare the two reads before the write.
TEST_F(LinuxDisplayTest, RandomFaultsAreRetriedAndTheDataVerified)
{
    // The fault settings are fixed scenario values; the comment above explains the choice of seed.
    useKernel(oneMonitor(original, "random-faults 20 86\n"));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    // The log goes into the failure message, so a run whose faults defeat the retries shows where
    // they struck.
    EXPECT_EQ(write.exitCode, 0) << write.err << testing::PrintToString(log(monitorBus));
    EXPECT_EQ(eeprom(monitorBus), desired);
    // At least one fault must have occurred, or the test would not exercise retries at all.
    EXPECT_GT(std::ranges::count_if(log(monitorBus), [](const std::string& line) { return line.ends_with("ENXIO"); }),
              0);
}

struct FallbackCase {
    std::string name;
    std::string refusal;
};

class LinuxFallbackTest : public KernelFixture, public testing::WithParamInterface<FallbackCase> {};

// Some versions of NVIDIA's driver take no I2C_RDWR: the same transfers go
// through I2C_SLAVE and plain write() and read() on the device.
TEST_P(LinuxFallbackTest, SameTransfersGoThroughPlainReadAndWrite)
{
    // rdwr-refused makes the adapter answer I2C_RDWR with the case's error. The card uses nvidia,
    // which the messages name.
    useKernel(adapter(monitorBus, original, "rdwr-refused " + GetParam().refusal + "\n") + "card 0 nvidia\n"
              + connector("DP-1", monitorBus));
    const CliInBed list = run({"list", "--verbose"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "1\tcard0-DP-1\tnvidia\tOLD1234\tOriginal\n");
    EXPECT_EQ(list.err,
              "card0-DP-1: the driver of /dev/i2c-5 refuses I2C_RDWR; each transfer goes through I2C_SLAVE "
              "and a plain write() or read().\n");
    // The first I2C_RDWR is refused. The whole EDID read is then redone through I2C_SLAVE and
    // plain write() and read(), with nothing else retried.
    EXPECT_EQ(log(monitorBus), joined({{"open", "I2C_RDWR 0x50 w 1: 00 -> " + GetParam().refusal}, plainEdidRead}));

    const CliInBed quiet = run({"read"});
    // The notice about the fallback appears only with --verbose.
    EXPECT_EQ(quiet.err, "") << "without --verbose";
    EXPECT_EQ(quiet.out, dumpLines(original));

    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    // Writing also goes through the plain calls.
    EXPECT_EQ(eeprom(monitorBus), desired);
}

INSTANTIATE_TEST_SUITE_P(Refusals, LinuxFallbackTest,
                         testing::Values(FallbackCase{"Einval", "EINVAL"}, FallbackCase{"Eopnotsupp", "EOPNOTSUPP"}),
                         CaseName());

struct WholeEdidCase {
    std::string name;
    // The monitor's lines before its EEPROM's.
    std::string monitor;
    // The EDID built has 1 + extensions blocks of 128 bytes, so 2 give 384 bytes and 3 give 512.
    int extensions;
    // What the EEPROM holds of the EDID: all of it with a segment pointer.
    std::size_t held;
    // The transfers of read --all -o, after the bus is opened.
    Lines transfers;
    std::string message;
};

class LinuxWholeEdidTest : public KernelFixture, public testing::WithParamInterface<WholeEdidCase> {};

TEST_P(LinuxWholeEdidTest, ReadsSegmentBySegment)
{
    const Bytes edid = TestBlocks::edid("HDM", 0x2101, "Sink", GetParam().extensions);
    // The EEPROM gets only this prefix; cases with held 256 leave the later segment absent.
    const Bytes held(edid.begin(), edid.begin() + static_cast<std::ptrdiff_t>(GetParam().held));
    useKernel(adapter(monitorBus, held, GetParam().monitor) + "card 0 amdgpu\n" + connector("HDMI-A-1", monitorBus));
    // An empty message means the whole EDID is read; otherwise only the first 256 bytes are
    // expected.
    const std::size_t expected = GetParam().message.empty() ? edid.size() : 256;
    const Bytes got(edid.begin(), edid.begin() + static_cast<std::ptrdiff_t>(expected));

    const CliInBed dump = run({"read", "--all"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, dumpLines(got));
    EXPECT_EQ(dump.err, GetParam().message);

    const std::size_t before = log(monitorBus).size();
    const auto path = scratch / "whole.bin";
    const CliInBed read = run({"read", "--all", "-o", path.string()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(DataTestSupport::readBytes(path), got);
    // Only the second run's transfers are compared, from its open onwards.
    EXPECT_EQ(log(monitorBus, before), joined({{"open"}, GetParam().transfers}));
}

// Reading 384 bytes: the enumeration's read, the read's first 256 bytes, then the segment pointer
// 0x30 set to 1 with offset 0 to read the remaining 128. The pointer is set back to 0 afterwards.
// With 512 bytes the segment read is 256. A sink without the pointer refuses both transfers and
// only 256 bytes come out. A driver without combined transfers never tries the pointer and reads
// twice through the plain calls.
INSTANTIATE_TEST_SUITE_P(
    Sinks, LinuxWholeEdidTest,
    testing::Values(
        WholeEdidCase{
            "Edid384", "segment-pointer\n", 2, 384,
            joined({edidRead,
                    edidRead,
                    {"I2C_RDWR 0x30 w 1: 01 + 0x50 w 1: 00 + 0x50 r 128 -> ok", "I2C_RDWR 0x30 w 1: 00 -> ok"}}),
            ""},
        WholeEdidCase{
            "Edid512", "segment-pointer\n", 3, 512,
            joined({edidRead,
                    edidRead,
                    {"I2C_RDWR 0x30 w 1: 01 + 0x50 w 1: 00 + 0x50 r 256 -> ok", "I2C_RDWR 0x30 w 1: 00 -> ok"}}),
            ""},
        WholeEdidCase{
            "SinkRefusesTheSegmentPointer", "", 3, 256,
            joined({edidRead,
                    edidRead,
                    {"I2C_RDWR 0x30 w 1: 01 + 0x50 w 1: 00 + 0x50 r 256 -> ENXIO", "I2C_RDWR 0x30 w 1: 00 -> ENXIO"}}),
            "The display refuses the E-DDC segment pointer: only the first 256 bytes were read.\n"},
        WholeEdidCase{"DriverWithoutCombinedTransfers", "rdwr-refused EINVAL\nsegment-pointer\n", 2, 384,
                      joined({{"I2C_RDWR 0x50 w 1: 00 -> EINVAL"}, plainEdidRead, plainEdidRead}),
                      "The driver takes no combined I2C transfers, which the E-DDC segment pointer needs: only the "
                      "first 256 bytes were read.\n"}),
    CaseName());

TEST_F(LinuxDisplayTest, FailedReadAfterTheSegmentPointerSetsItBackToZero)
{
    // The EDID declares 384 bytes; the EEPROM holds 256, so segment 1 does
    // not answer once the pointer chose it.
    const Bytes edid = TestBlocks::edid("HDM", 0x2101, "Sink", 2);
    // The EDID declares two extensions, but the EEPROM holds only its first 256 bytes, so segment
    // 1 has nothing to give.
    useKernel(adapter(monitorBus, Bytes(edid.begin(), edid.begin() + 256), "segment-pointer\n") + "card 0 amdgpu\n"
              + connector("HDMI-A-1", monitorBus));
    const CliInBed read = run({"read", "--all"});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.out, "");
    EXPECT_EQ(read.err, "The display took the E-DDC segment pointer, but the read after it failed.\n");
    // The combined read of segment 1 fails, yet the pointer is still written back to 0 and that
    // transfer succeeds.
    EXPECT_EQ(log(monitorBus),
              joined({{"open"},
                      edidRead,
                      edidRead,
                      {"I2C_RDWR 0x30 w 1: 01 + 0x50 w 1: 00 + 0x50 r 128 -> ENXIO", "I2C_RDWR 0x30 w 1: 00 -> ok"}}));
}

TEST_F(LinuxDisplayTest, ReadComparesWithTheKernelsCopyAndWriteSaysTheKernelKeepsIt)
{
    // "edid 5" gives the connector a kernel copy made from adapter 5's EEPROM when the bed is
    // built. That copy stays the same after the write below.
    useKernel(adapter(monitorBus, original) + "card 0 amdgpu\n" + connector("HDMI-A-1", monitorBus) + "edid 5\n");
    const std::string copy = "The kernel's copy of the EDID of card0-HDMI-A-1 (/sys/class/drm/card0-HDMI-A-1/edid) ";
    const CliInBed agreeing = run({"read", "--verbose"});
    EXPECT_EQ(agreeing.exitCode, 0) << agreeing.err;
    EXPECT_EQ(agreeing.out, dumpLines(original));
    EXPECT_EQ(agreeing.err, copy + "agrees with what was read.\n");
    // read --all compares with the kernel's copy as well.
    EXPECT_EQ(run({"read", "--all", "--verbose"}).err, copy + "agrees with what was read.\n");
    // The comparison is reported only with --verbose.
    EXPECT_EQ(run({"read"}).err, "") << "without --verbose";

    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_TRUE(write.out.ends_with(
        "Data written successfully.\nThe kernel, and with it the desktop, keeps its copy of the old EDID "
        "(/sys/class/drm/card0-HDMI-A-1/edid) until the monitor is reconnected. amdgpu reads it again without "
        "unplugging when root writes 1 to /sys/kernel/debug/dri/0/HDMI-A-1/trigger_hotplug.\n"))
        << write.out;

    const CliInBed differing = run({"read", "--verbose"});
    // The EEPROM now holds desired while the kernel's copy still holds original, so the comparison
    // reports a difference.
    EXPECT_EQ(differing.out, dumpLines(desired));
    EXPECT_EQ(differing.err,
              copy
                  + "differs from what was read: the kernel keeps the EDID it read when the monitor "
                    "was connected.\n");
}

TEST_F(LinuxDisplayTest, WriteNamesNoReprobeWhereTheDriverHasNone)
{
    // Same as above but on i915, for which the write names no re-probe.
    useKernel(adapter(monitorBus, original) + "card 0 i915\n" + connector("HDMI-A-1", monitorBus) + "edid 5\n");
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_TRUE(write.out.ends_with("Data written successfully.\nThe kernel, and with it the desktop, keeps its copy "
                                    "of the old EDID (/sys/class/drm/card0-HDMI-A-1/edid) until the monitor is "
                                    "reconnected.\n"))
        << write.out;
}

TEST_F(LinuxDisplayTest, ListPrintsControlCharactersOfANameAsQuestionMarks)
{
    // An escape and a tab in the monitor name. The tab would otherwise split the listing's
    // tab-separated columns.
    useKernel(oneMonitor(TestBlocks::edid("OLD", 0x1234, "A\x1b[2J\tB")));
    const CliInBed list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // Each control character becomes "?" and the printable "[2J" stays.
    EXPECT_EQ(list.out, "1\tcard0-HDMI-A-1\tamdgpu\tOLD1234\tA?[2J?B\n");
}

// NVIDIA's driver links no adapter to its connectors; its adapters hang below
// the GPU's PCI function, card 1's here: i2c-3 carries the monitor, i2c-4
// nothing, i2c-6 another device at 0x50. Card 0's unlinked adapter i2c-8
// holds the same monitor's EDID, and must not be looked at.
const Bytes otherDevice = TestBlocks::edid("OTH", 0x0001, "Other");

// Adapters 3, 4 and 6 hang below card 1, and adapter 8 below card 0. Adapter 4 has no EEPROM, so
// nothing answers at 0x50. Card 1's DP-1 has no ddc line, and kernelEdid, appended last, applies
// to it. Card 0's only connector is disconnected, so i2c-8 has no reason to be read.
std::string nvidiaCard(const std::string& kernelEdid, const Bytes& onSix = otherDevice, const Bytes& onEight = original)
{
    return adapter(3, original, "below-card 1\n") + "adapter 4\nbelow-card 1\n" + adapter(6, onSix, "below-card 1\n")
        + adapter(8, onEight, "below-card 0\n") + "card 0 amdgpu\nconnector DP-1 disconnected\n"
        + "card 1 nvidia\nconnector DP-1\n" + kernelEdid;
}

// The 128-byte read that compares an adapter's base block with the kernel's EDID.
const std::string probe = "I2C_RDWR 0x50 r 128 -> ok";

TEST_F(LinuxDisplayTest, ChannelWithoutLinkIsTheCardsAdapterThatGivesTheKernelsEdid)
{
    useKernel(nvidiaCard("edid 3\n"));
    const CliInBed list = run({"list", "--verbose"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "1\tcard1-DP-1\tnvidia\tOLD1234\tOriginal\n");
    EXPECT_EQ(list.err,
              "card1-DP-1: no link names its DDC channel; /dev/i2c-3, below the same PCI device as its "
              "card, gives the EDID the kernel holds for it, and is taken as its channel.\n");
    // i2c-3 is probed and matches, then read in full as the connector's channel.
    EXPECT_EQ(log(3), joined({{"open", offsetZero, probe}, edidRead}));
    // i2c-4 refuses the offset, so it is never read.
    EXPECT_EQ(log(4), Lines({"open", "I2C_RDWR 0x50 w 1: 00 -> ENXIO"}));
    // i2c-6 is probed once and, not matching, gets no further transfers.
    EXPECT_EQ(log(6), Lines({"open", offsetZero, probe})) << "reads only";
    EXPECT_EQ(log(8), Lines{}) << "another card's adapter";

    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    // The write reaches i2c-3 only.
    EXPECT_EQ(eeprom(3), desired);
    const Bytes onSix = eeprom(6);
    // i2c-6's first 128 bytes, the other device's EDID, are unchanged.
    EXPECT_EQ(Bytes(onSix.begin(), onSix.begin() + 128), otherDevice);
    EXPECT_EQ(dataWrites(log(4)) + dataWrites(log(6)), 0);
    EXPECT_EQ(log(8), Lines{});
}

struct UnfoundChannelCase {
    std::string name;
    std::string kernelEdid;
    // What i2c-6, below the card, and i2c-8, below the other card, hold.
    Bytes onSix;
    Bytes onEight;
    std::string reason;
    // Whether the card's adapters were read to look for the channel.
    bool probed;
};

class LinuxUnfoundChannelTest : public KernelFixture, public testing::WithParamInterface<UnfoundChannelCase> {};

TEST_P(LinuxUnfoundChannelTest, ConnectorStaysWithoutDdcChannelAndNothingIsWritten)
{
    // Each case changes only the kernel's EDID and what i2c-6 and i2c-8 hold; i2c-3 always holds
    // original.
    useKernel(nvidiaCard(GetParam().kernelEdid, GetParam().onSix, GetParam().onEight));
    const CliInBed list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The connector is still listed, without identity.
    EXPECT_EQ(list.out, "1\tcard1-DP-1\tnvidia\t-\tno DDC channel\n");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"read"}, std::vector<std::string>{"write", file("new.bin", desired).string()}}) {
        const CliInBed refused = run(words);
        EXPECT_EQ(refused.exitCode, 1) << words.front();
        EXPECT_EQ(refused.out, "") << words.front();
        EXPECT_EQ(refused.err,
                  "card1-DP-1 has no DDC channel: " + GetParam().reason
                      + ", so its monitor can be neither read nor written.\n")
            << words.front();
    }
    for (const int bus : {3, 4, 6}) {
        const Lines lines = log(bus);
        EXPECT_EQ(dataWrites(lines), 0) << "i2c-" << bus;
        // A bus's log is empty exactly when the case does not probe.
        EXPECT_EQ(lines.empty(), !GetParam().probed) << "i2c-" << bus;
    }
    // The monitor behind i2c-3 keeps its EDID, since no channel was chosen.
    EXPECT_EQ(eeprom(3), original);
    EXPECT_EQ(log(8), Lines{});
}

// With an empty kernel EDID, no adapter is read. When i2c-6 also holds original, both i2c-3 and
// i2c-6 match, and the choice is refused as ambiguous. When the kernel's EDID is Third, from i2c-8
// below the other card, none of card 1's adapters match.
INSTANTIATE_TEST_SUITE_P(
    Connectors, LinuxUnfoundChannelTest,
    testing::Values(UnfoundChannelCase{"EmptyKernelEdid", "edid empty\n", otherDevice, original,
                                       "its driver links no I2C adapter to the connector, and the kernel holds no "
                                       "EDID for it by which to tell its adapter among the card's",
                                       false},
                    UnfoundChannelCase{"TwoAdaptersGiveIt", "edid 3\n", original, original,
                                       "several I2C adapters of its card (/dev/i2c-3, /dev/i2c-6) give the EDID the "
                                       "kernel holds for it, so which one is its channel is not known",
                                       true},
                    UnfoundChannelCase{"NoAdapterOfTheCardGivesIt", "edid 8\n", otherDevice,
                                       TestBlocks::edid("THR", 0x0003, "Third"),
                                       "none of the I2C adapters of its card (/dev/i2c-3, /dev/i2c-4, /dev/i2c-6) "
                                       "gives the EDID the kernel holds for it",
                                       true}),
    CaseName());

// Once the kernel's EDID has found the channel, the channel is remembered:
// after a write the kernel keeps its old copy, which no adapter then gives,
// and restore must still reach the monitor to put the old EDID back.
TEST_F(LinuxDisplayTest, NvidiaChannelIsRememberedForTheRestoreAfterAWrite)
{
    // The first write finds i2c-3 as the channel.
    useKernel(nvidiaCard("edid 3\n"));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    // The kernel's copy was made from i2c-3 before the write and still holds original, so no
    // adapter of card 1 now gives it.
    ASSERT_EQ(eeprom(3), desired);

    // Only the transfers of the restore runs are checked.
    const std::size_t before = log(3).size();
    const CliInBed list = run({"restore", "--verbose"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_TRUE(list.out.ends_with("\t" + backupPath(write).string() + "\n")) << list.out;
    EXPECT_EQ(list.err,
              "card1-DP-1: none of the I2C adapters of its card (/dev/i2c-3, /dev/i2c-4, /dev/i2c-6) gives the EDID "
              "the kernel holds for it; /dev/i2c-3, its channel before, still answers at 0x50 with an EDID header, "
              "and is taken as its channel again.\n");
    const Lines lines = log(3, before);
    // At most six lines are compared, so a shorter log cannot push the end iterator past the log.
    // After the failed probe, the remembered i2c-3 is opened again, and only the 8-byte header is
    // read to accept it.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + std::min<std::ptrdiff_t>(6, std::ssize(lines))),
              Lines({"open", offsetZero, probe, "open", offsetZero, "I2C_RDWR 0x50 r 8 -> ok"}))
        << "only the header is read to take it again";

    // The restore writes the backup through the remembered channel.
    const CliInBed restore = run({"restore", backupPath(write).string()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(eeprom(3), original);
    EXPECT_EQ(dataWrites(log(4)) + dataWrites(log(6)), 0);
    EXPECT_EQ(log(8), Lines{});
}

// What the monitor gives now, after the channel was found in an earlier
// boot: an override in front of it, a base block whose checksum broke, one
// whose header broke too, a monitor no longer there.
struct RememberedCase {
    std::string name;
    // i2c-3's lines, past "below-card 1".
    std::string onThree;
    std::string kernelEdid;
    // Why the channel is not taken; empty when it is.
    std::string reason;
};

// The EDID the kernel reports in the override case, given by i2c-8 below the other card.
const Bytes overrideEdid = TestBlocks::edid("OVR", 0x0007, "Override", 1);
// XOR with 0x5A changes the base block checksum byte, so the header stays valid.
const Bytes badChecksum = DataTestSupport::with(original, 127, {static_cast<std::uint8_t>(original[127] ^ 0x5A)});
// Byte 2 becomes 0x00 while the standard header has FF there, so the header is broken on top of
// the checksum.
const Bytes badHeader = DataTestSupport::with(badChecksum, 0, {0x00, 0xFF, 0x00});
const std::string noKernelEdid = "its driver links no I2C adapter to the connector, and the kernel holds no EDID for "
                                 "it by which to tell its adapter among the card's";

class LinuxRememberedChannelTest : public KernelFixture, public testing::WithParamInterface<RememberedCase> {};

TEST_P(LinuxRememberedChannelTest, TakenAgainOnlyWhileItAnswersWithAnEdidHeader)
{
    useKernel(nvidiaCard("edid 3\n"));
    // This write makes i2c-3 the remembered channel before the bed is rebuilt.
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    ASSERT_EQ(write.exitCode, 0) << write.err;

    // The override's EDID comes from i2c-8, below the other card.
    restartKernel("adapter 3\nbelow-card 1\n" + GetParam().onThree + "adapter 4\nbelow-card 1\n"
                  + adapter(6, otherDevice, "below-card 1\n") + adapter(8, overrideEdid, "below-card 0\n")
                  + "card 0 amdgpu\nconnector DP-1 disconnected\ncard 1 nvidia\nconnector DP-1\n"
                  + GetParam().kernelEdid);
    // The restore runs on the rebuilt kernel with the first bed's backup.
    const CliInBed restore = run({"restore", backupPath(write).string()});
    if (GetParam().reason.empty()) {
        // While i2c-3 answers with an EDID header, the remembered channel is taken and the backup
        // written.
        EXPECT_EQ(restore.exitCode, 0) << restore.err;
        EXPECT_EQ(eeprom(3), original);
    } else {
        EXPECT_EQ(restore.exitCode, 1);
        EXPECT_EQ(restore.err,
                  "card1-DP-1 has no DDC channel: " + GetParam().reason
                      + ", so its monitor can be neither read nor written.\n");
        // A refused restore sends no data to i2c-3.
        EXPECT_EQ(dataWrites(log(3)), 0);
    }
    EXPECT_EQ(dataWrites(log(4)) + dataWrites(log(6)), 0);
    EXPECT_EQ(log(8), Lines{});
}

// With the override, the kernel's EDID comes from i2c-8 while i2c-3 holds desired, and i2c-3 is
// still taken. A broken checksum alone is accepted. A broken header, or no answer at all, makes
// the restore refuse with the reason.
INSTANTIATE_TEST_SUITE_P(
    Monitors, LinuxRememberedChannelTest,
    testing::Values(RememberedCase{"OverrideActive", eepromLines(0xA0, desired), "edid 8\n", ""},
                    RememberedCase{"BaseBlockChecksumDamaged", eepromLines(0xA0, badChecksum), "edid empty\n", ""},
                    RememberedCase{"HeaderDamaged", eepromLines(0xA0, badHeader), "edid empty\n",
                                   noKernelEdid
                                       + "; /dev/i2c-3, its channel before, now answers at 0x50 without an EDID "
                                         "header"},
                    RememberedCase{"MonitorGone", "", "edid 8\n",
                                   "none of the I2C adapters of its card (/dev/i2c-3, /dev/i2c-4, /dev/i2c-6) gives "
                                   "the EDID the kernel holds for it; /dev/i2c-3, its channel before, no longer "
                                   "answers at 0x50"}),
    CaseName());

} // namespace

namespace {

TEST_F(LinuxDisplayTest, BackupFoldersOpenToTheirOwnerOnly)
{
    // A successful write creates the state folders and the backup folder.
    useKernel(oneMonitor());
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    for (const auto& folder : {scratch / "state", scratch / "state" / "oskal", backupFolder()}) {
        // Each folder's mode must be exactly owner read, write and execute, with nothing for group
        // or others.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << folder;
    }
}

// As a run under sudo that kept HOME leaves it: the state folder is root's,
// and the user's next write finds it closed.
TEST_F(LinuxDisplayTest, BackupFolderTheUserCannotWriteIsNamedWithTheReason)
{
    // Running as another user needs root.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can run oskal-cli as an ordinary user";
    }
    // An adapter only root opens, which no connector names, makes the bed run
    // the program as the user nobody.
    useKernel(oneMonitor() + "adapter 9\nbelow-card 3\nroot-only\n");
    // The test runs as root, so scratch/state belongs to root and the ordinary user cannot create
    // oskal inside it.
    std::filesystem::create_directories(scratch / "state");
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err,
              "Failed to save a backup of the display's data.\nThe backup folder " + backupFolder().string()
                  + " cannot be made or written: " + (scratch / "state").string()
                  + ": Permission denied. It belongs to root, as a run of oskal-cli under sudo that kept "
                    "HOME leaves it: give it back to your user as root, or set XDG_STATE_HOME to a folder "
                    "of yours.\n");
    // Without a backup nothing is sent, and the EEPROM keeps original.
    EXPECT_EQ(eeprom(monitorBus), original);
}

// The extension count corrupted to 0 while bytes 128-255 still hold the
// monitor's CTA block: it declares 128 bytes.
const Bytes corruptedCount = DataTestSupport::with(original, 126, {0});

// The time a backup's name carries, as restore lists it.
std::string listedTime(const std::filesystem::path& backup)
{
    const std::string name = backup.filename().string();
    // Takes characters 0-3, 4-5 and 6-7, skips the separator at 8, and takes 9-10, 11-12 and
    // 13-14. A name in the form YYYYMMDD-hhmmss-... becomes "YYYY-MM-DD hh:mm:ss".
    return name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + " " + name.substr(9, 2) + ":"
        + name.substr(11, 2) + ":" + name.substr(13, 2);
}

bool anyDataPacket(const Lines& lines)
{
    // A 9-byte write to 0x50 is a page packet, the offset and 8 data bytes.
    return std::ranges::any_of(lines, [](const std::string& line) { return line.starts_with("I2C_RDWR 0x50 w 9:"); });
}

// The backup holds all 256 bytes the write changed, and restore lists it
// and puts every byte back.
TEST_F(LinuxDisplayTest, RestorePutsBackEveryByteTheWriteChanged)
{
    // The monitor's EDID declares no extension, but bytes 128-255 still hold data the write
    // replaces.
    useKernel(oneMonitor(corruptedCount));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    const auto backup = backupPath(write);
    // The backup holds all 256 bytes, not just the 128 the count declares.
    EXPECT_EQ(DataTestSupport::readBytes(backup), corruptedCount);

    const std::size_t before = log(monitorBus).size();
    const CliInBed list = run({"restore"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The first listed backup is this write's, with its time, address, size, serial and product.
    EXPECT_EQ(list.out.substr(0, list.out.find('\n')),
              listedTime(backup) + "\tEDID\t256 bytes\tserial none\tOLD1234\t" + backup.string());
    // Listing only reads the monitor.
    EXPECT_FALSE(anyDataPacket(log(monitorBus, before))) << "listing writes nothing";

    const CliInBed restore = run({"restore", backup.string()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    // The restore writes back the declared count of 0 and the trailing block as they were.
    EXPECT_EQ(eeprom(monitorBus), corruptedCount) << "every byte, untrimmed and unrepaired";
    // The restore saves its own backup, which holds the data it replaced.
    EXPECT_EQ(DataTestSupport::readBytes(backupPath(restore)), desired);
}

TEST_F(LinuxDisplayTest, RestoreRefusesAnotherProductOrAddressUnlessForced)
{
    useKernel(oneMonitor(original, eepromLines(0xA4, TestBlocks::displayId("DID", 0x0042, "SECTION"))));
    const Bytes otherProduct = TestBlocks::edid("NEW", 0x4321, "Written", 1);
    // A backup-style name for another product, so the refusal comes from the product check.
    const auto other = file("20261216-153012-EDID-NEW4321.bin", otherProduct);
    const CliInBed refused = run({"restore", other.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Product ID does not match display: the file is for NEW4321, the display is OLD1234.\n"
              "Nothing was written; give --force to write the data anyway.\n");
    const CliInBed wrongAddress =
        run({"restore", "--displayid", file("20261216-153012-EDID-OLD1234.bin", original).string()});
    EXPECT_EQ(wrongAddress.exitCode, 1);
    EXPECT_EQ(wrongAddress.err,
              "The backup is of the EDID (A0), not of the DisplayID (A4).\n"
              "Nothing was written; give --force to write the data anyway.\n");
    // Neither refusal changed the EEPROM.
    EXPECT_EQ(eeprom(monitorBus), original);

    const CliInBed forced = run({"restore", "--force", other.string()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // --force writes the other product's data anyway.
    EXPECT_EQ(eeprom(monitorBus), otherProduct);
}

// Two monitors of one model on two connectors: their backups differ in the
// serial alone, which the listing shows, and one's backup goes to the
// other only with --force. The overrides that were replaced, in a folder
// of their own, are no monitor's backups.
TEST_F(LinuxDisplayTest, RestoreTellsTwoMonitorsOfOneModelApart)
{
    const Bytes first = DataTestSupport::blob("edid-no-ext-valid.bin");
    const Bytes twin = DataTestSupport::blob("edid-serial-twin.bin");
    useKernel(adapter(5, first) + adapter(6, twin) + "card 0 amdgpu\n" + connector("DP-1", 5) + connector("DP-2", 6));
    // Changes one byte and repairs the checksums, so each write differs from the monitor and is
    // accepted without --force.
    const auto renamed = [](const Bytes& bytes) {
        DisplayData changed(bytes);
        changed.bytes[0x5F] = 'X';
        changed.fixEdidChecksums();
        return changed.bytes;
    };
    const CliInBed writeFirst = run({"write", "--display", "card0-DP-1", file("first.bin", renamed(first)).string()});
    ASSERT_EQ(writeFirst.exitCode, 0) << writeFirst.err;
    const CliInBed writeTwin = run({"write", "--display", "card0-DP-2", file("twin.bin", renamed(twin)).string()});
    ASSERT_EQ(writeTwin.exitCode, 0) << writeTwin.err;
    // A file in the overrides subfolder, with a backup-style name and the same product; the
    // listing below must leave it out.
    std::filesystem::create_directories(backupFolder() / "overrides");
    file("override.bin", first);
    std::filesystem::copy_file(scratch / "override.bin",
                               backupFolder() / "overrides" / "20991231-235959-EDID-OSK1234.bin");

    // Listing for card0-DP-1 shows both twins' backups, since they share the product.
    const CliInBed list = run({"restore", "--display", "card0-DP-1"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const auto line = [](const std::filesystem::path& backup, const std::string& serial) {
        return listedTime(backup) + "\tEDID\t128 bytes\tserial " + serial + "\tOSK1234\t" + backup.string() + "\n";
    };
    const std::string firstLine = line(backupPath(writeFirst), "1 \"OSK0001\"");
    const std::string twinLine = line(backupPath(writeTwin), "2 \"OSK0002\"");
    // The twin's backup is the later one: newer second or, within the same
    // second, the -2 name.
    EXPECT_EQ(list.out, twinLine + firstLine);

    const CliInBed refused = run({"restore", "--display", "card0-DP-1", backupPath(writeTwin).string()});
    EXPECT_EQ(refused.exitCode, 1);
    // The product matches, so the serial decides, and the mismatch is refused without --force.
    EXPECT_EQ(refused.err,
              "Serial number does not match display: the backup is of 2 \"OSK0002\", the display is 1 "
              "\"OSK0001\".\nNothing was written; give --force to write the data anyway.\n");
    // The first 128 bytes of adapter 5, where the restores land.
    const auto baseBlock = [this] {
        const Bytes bytes = eeprom(5);
        return Bytes(bytes.begin(), bytes.begin() + 128);
    };
    // The refused restore left the renamed block in place.
    EXPECT_EQ(baseBlock(), renamed(first));

    const CliInBed own = run({"restore", "--display", "card0-DP-1", backupPath(writeFirst).string()});
    EXPECT_EQ(own.exitCode, 0) << own.err;
    // Restoring DP-1's own backup succeeds without --force.
    EXPECT_EQ(baseBlock(), first);
    const CliInBed forced = run({"restore", "--display", "card0-DP-1", "--force", backupPath(writeTwin).string()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // With --force the twin's block goes onto DP-1.
    EXPECT_EQ(baseBlock(), twin);
}

TEST_F(LinuxDisplayTest, ReadsThatDifferOnceThenAgreeAreWritten)
{
    // The enumeration's read is clean; the write's first read is garbled.
    useKernel(oneMonitor(original, "garble-reads 1 after 1\n"));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    // The backup holds the agreeing data, not the garbled read.
    EXPECT_EQ(DataTestSupport::readBytes(backupPath(write)), original);
    EXPECT_EQ(eeprom(monitorBus), desired);
}

TEST_F(LinuxDisplayTest, ReadsThatNeverAgreeSendNothing)
{
    // Three garbled reads after the enumeration leave the write no two reads that agree.
    useKernel(oneMonitor(original, "garble-reads 3 after 1\n"));
    const CliInBed write = run({"write", file("new.bin", desired).string()});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err, "The display's data could not be read the same way twice. Nothing was written.\n");
    // The enumeration and three reads, then nothing more.
    EXPECT_EQ(log(monitorBus), joined({{"open"}, edidRead, edidRead, edidRead, edidRead}));
    EXPECT_EQ(eeprom(monitorBus), original);
}

TEST_F(LinuxDisplayTest, TheHeaderRepeatedIsRefusedUnlessForced)
{
    useKernel(oneMonitor());
    // A file whose data repeat the EDID header, which the write treats as a transfer fault.
    const CliInBed write = run({"write", file("repeat.bin", TestBlocks::headerRepeated()).string()});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err,
              "Data are a transfer fault: EDID header repeated.\n"
              "Nothing was written; give --force to write the data anyway.\n");
    // No page packet was sent.
    EXPECT_FALSE(anyDataPacket(log(monitorBus)));
    EXPECT_EQ(eeprom(monitorBus), original);
}

} // namespace
