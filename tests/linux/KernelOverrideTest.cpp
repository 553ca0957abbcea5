// oskal-cli override on Linux, on a kernel that umockdev simulates: the
// connector's edid in sysfs, debugfs (which umockdev's preload finds under
// the bed's /sys, as the kernel mounts it at /sys/kernel/debug), a
// firmware folder and a boot command line in the test's scratch folder.

#include "KernelFixture.h"

#include "simulator_support/ScenarioText.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// original and desired share the product ID OLD1234 and differ only in name, so the program takes
// desired for this monitor without --force; otherProduct, NEW4321, is what trips the product
// check.
const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);
const Bytes otherProduct = TestBlocks::edid("NEW", 0x4321);

// The monitor's DDC bus is i2c-5, apart from the fixture's SMBus adapter 0.
constexpr int monitorBus = 5;

class KernelOverrideTest : public KernelFixture {
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        // These two variables move the firmware folder and the boot command line into the scratch
        // folder, so tests set them by writing files; firmwareFile lies under this firmware
        // folder.
        environment["OSKAL_FIRMWARE_DIR"] = (scratch / "firmware").string();
        environment["OSKAL_PROC_CMDLINE"] = (scratch / "cmdline").string();
        // A boot line without edid_firmware, which stands until a test writes another one.
        writeText(scratch / "cmdline", "BOOT_IMAGE=/vmlinuz root=/dev/sda1 ro quiet\n");
    }

    // One monitor on card0's HDMI-A-1 of a card that driver runs; the
    // kernel's copy of its EDID is the EEPROM's, and debugfs has the
    // connector's folder unless told otherwise.
    void useMonitor(const std::string& driver, bool debugfs = true)
    {
        // The monitor's EEPROM sits on adapter 5, and card 0's HDMI-A-1 names that adapter as its
        // ddc.
        useKernel("adapter " + std::to_string(monitorBus) + "\n" + eepromLines(0xA0, original) + "card 0 " + driver
                  + "\nconnector HDMI-A-1\nddc " + std::to_string(monitorBus) + "\n");
        // Written after useKernel because sys() needs the new bed's root.
        DataTestSupport::writeBytes(kernelCopy(), original);
        if (debugfs) {
            // An empty edid_override stands for a driver that offers one; with debugfs false the
            // folder is never made, and WithoutDebugfsNothingIsTried checks that it stays missing.
            fs::create_directories(debugfsFolder());
            writeText(debugfsFolder() / "edid_override", "");
        }
    }

    fs::path sys() const
    {
        return fs::path(bed->root()) / "sys";
    }
    fs::path kernelCopy() const
    {
        return sys() / "class" / "drm" / "card0-HDMI-A-1" / "edid";
    }
    fs::path debugfsFolder() const
    {
        return sys() / "kernel" / "debug" / "dri" / "0" / "HDMI-A-1";
    }
    fs::path firmwareFile() const
    {
        return scratch / "firmware" / "edid" / "oskal-HDMI-A-1.bin";
    }

    static void writeText(const fs::path& path, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the program runs; an existing file is truncated.
        std::ofstream(path) << text;
    }

    // The files in a folder, none when it is missing.
    static std::vector<fs::path> filesIn(const fs::path& folder)
    {
        std::vector<fs::path> files;
        // With the error_code overload, a missing folder gives the end iterator instead of
        // throwing, so the loop runs zero times.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    static std::string readText(const fs::path& path)
    {
        const Bytes bytes = DataTestSupport::readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // amdgpu's trigger_hotplug, and a kernel whose next probe takes the
    // override: the connector's edid then reads what edid_override holds.
    void offerHotplug() const
    {
        // An empty trigger_hotplug that the program can write into; the tests then find "1" there.
        writeText(debugfsFolder() / "trigger_hotplug", "");
        fs::remove(kernelCopy());
        // The symlink makes the connector's edid read whatever edid_override holds, standing in
        // for the probe that takes the override.
        fs::create_symlink(debugfsFolder() / "edid_override", kernelCopy());
    }
};

TEST_F(KernelOverrideTest, TryStartsTheProbeWhereTheDriverOffersOneAndResetClears)
{
    useMonitor("amdgpu");
    // The hotplug is offered before try, so the copy the program reads after its probe is the
    // override it wrote.
    offerHotplug();
    const CliInBed tried = run({"override", "try", file("new.bin", desired).string()});
    EXPECT_EQ(tried.exitCode, 0) << tried.err;
    EXPECT_EQ(DataTestSupport::readBytes(debugfsFolder() / "edid_override"), desired);
    // try wrote "1" into trigger_hotplug to start the probe.
    EXPECT_EQ(readText(debugfsFolder() / "trigger_hotplug"), "1");
    EXPECT_TRUE(tried.out.starts_with(
        "Set debugfs's edid_override of HDMI-A-1; it lasts until oskal-cli override reset or the next reboot.\n"
        "Started a probe of HDMI-A-1 through the driver's trigger_hotplug.\n"
        "The kernel's copy now is the override:\n"
        "  product ID: OLD1234\n"
        "  product name: Written\n"))
        << tried.out;

    // What the probe that reset starts gives back: the EEPROM's EDID.
    fs::remove(kernelCopy());
    // The symlink is replaced by the EEPROM's bytes, and trigger_hotplug is emptied, so the "1"
    // checked below comes from reset alone.
    DataTestSupport::writeBytes(kernelCopy(), original);
    writeText(debugfsFolder() / "trigger_hotplug", "");
    const CliInBed reset = run({"override", "reset"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    // reset clears the override by writing the word "reset" into edid_override.
    EXPECT_EQ(readText(debugfsFolder() / "edid_override"), "reset");
    EXPECT_EQ(readText(debugfsFolder() / "trigger_hotplug"), "1");
    EXPECT_TRUE(reset.out.starts_with("Cleared debugfs's edid_override of HDMI-A-1.\n"
                                      "Started a probe of HDMI-A-1 through the driver's trigger_hotplug.\n"
                                      "The kernel's copy now is the display's EEPROM:\n"
                                      "  product ID: OLD1234\n"
                                      "  product name: Original\n"))
        << reset.out;
}

TEST_F(KernelOverrideTest, WithoutTriggerHotplugTheUserIsToldToReconnect)
{
    // The i915 bed gets no trigger_hotplug, so the kernel's copy keeps the original EDID and try
    // reports that the override is not yet in effect.
    useMonitor("i915");
    const CliInBed tried = run({"override", "try", file("new.bin", desired).string()});
    EXPECT_EQ(tried.exitCode, 0) << tried.err;
    EXPECT_EQ(DataTestSupport::readBytes(debugfsFolder() / "edid_override"), desired);
    // The program does not make a trigger_hotplug of its own.
    EXPECT_FALSE(fs::exists(debugfsFolder() / "trigger_hotplug"));
    EXPECT_TRUE(tried.out.starts_with(
        "Set debugfs's edid_override of HDMI-A-1; it lasts until oskal-cli override reset or the next reboot.\n"
        "The driver (i915) cannot be asked to probe the connector: the kernel takes the change when the monitor is "
        "next detected; unplug and reconnect it, or turn it off and on.\n"
        "The kernel's copy now is not yet the override:\n"
        "  product ID: OLD1234\n"
        "  product name: Original\n"))
        << tried.out;

    const CliInBed shown = run({"override", "show"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // show reports the kernel's copy and the debugfs override apart; here they differ, with the
    // override pending.
    EXPECT_NE(shown.out.find("Kernel's copy: equals the display's EEPROM:\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("debugfs override:\n  product ID: OLD1234\n  product name: Written\n"), std::string::npos)
        << shown.out;

    // reset succeeds here without a probe.
    const CliInBed reset = run({"override", "reset"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(readText(debugfsFolder() / "edid_override"), "reset");
}

TEST_F(KernelOverrideTest, RefusedWritesAreNamedWithTheirCause)
{
    Bytes badChecksum = desired;
    // Byte 127 is the checksum of the first 128-byte block, so flipping one bit makes the EDID
    // invalid.
    badChecksum[127] ^= 0x01;
    useMonitor("amdgpu");
    // A file of the real kernel that refuses what it cannot take with
    // EINVAL, as edid_override refuses an invalid EDID since Linux 6.2.
    fs::remove(debugfsFolder() / "edid_override");
    // Writes to edid_override now go to oom_score_adj of the writing process, since /proc/self
    // names whoever opens it.
    fs::create_symlink("/proc/self/oom_score_adj", debugfsFolder() / "edid_override");
    // --force gets past the program's own check, so the EINVAL comes from the write; exit 1 and an
    // empty out show that nothing was reported as done.
    const CliInBed invalid = run({"override", "try", "--force", file("bad.bin", badChecksum).string()});
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err,
              "The kernel refused the EDID as invalid (Linux 6.2 and later check it). Nothing was changed.\n");
    EXPECT_EQ(invalid.out, "");

    // Without --force the program's own check refuses the file before anything is written.
    const CliInBed unforced = run({"override", "try", file("bad.bin", badChecksum).string()});
    EXPECT_EQ(unforced.exitCode, 1);
    EXPECT_TRUE(unforced.err.ends_with("Nothing was written; give --force to write the data anyway.\n"))
        << unforced.err;
}

TEST_F(KernelOverrideTest, WithoutDebugfsNothingIsTried)
{
    // No debugfs folder for the connector.
    useMonitor("amdgpu", false);
    const std::string cause = "debugfs has no edid_override for HDMI-A-1: it is not mounted (mount -t debugfs none "
                              "/sys/kernel/debug), or the driver does not offer one.";
    const CliInBed tried = run({"override", "try", file("new.bin", desired).string()});
    EXPECT_EQ(tried.exitCode, 1);
    EXPECT_EQ(tried.err, cause + " Nothing was changed.\n");
    const CliInBed reset = run({"override", "reset"});
    EXPECT_EQ(reset.exitCode, 1);
    EXPECT_EQ(reset.err, cause + " Nothing was changed.\n");
    const CliInBed shown = run({"override", "show"});
    EXPECT_EQ(shown.exitCode, 0);
    // show still exits 0 and names the same cause, reporting the override as unknown.
    EXPECT_NE(shown.out.find("debugfs override: unknown; " + cause + "\n"), std::string::npos) << shown.out;
    // None of try, reset or show made the folder.
    EXPECT_FALSE(fs::exists(debugfsFolder()));
}

TEST_F(KernelOverrideTest, InstallSavesTheFirmwareFileAndRemoveDeletesIt)
{
    useMonitor("amdgpu");
    const CliInBed installed = run({"override", "install", file("new.bin", desired).string()});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), desired);
    EXPECT_EQ(installed.out,
              "Saved the EDID as " + firmwareFile().string()
                  + ".\nAdd drm.edid_firmware=HDMI-A-1:edid/oskal-HDMI-A-1.bin to the kernel's command line: in "
                    "/etc/default/grub, append it to GRUB_CMDLINE_LINUX_DEFAULT, then run update-grub as root and "
                    "reboot.\nWhen the graphics driver loads from the initramfs, the file must be there too: run "
                    "update-initramfs -u before the reboot.\n(Kernels before 4.15 take drm_kms_helper.edid_firmware= "
                    "instead of drm.edid_firmware=.)\n");
    // The empty edid_override from useMonitor is unchanged.
    EXPECT_EQ(DataTestSupport::readBytes(debugfsFolder() / "edid_override"), Bytes()) << "install tries nothing";

    // This line has an entry for DP-2 and one for HDMI-A-1; show reports only this connector's
    // entry.
    writeText(scratch / "cmdline", "ro quiet drm.edid_firmware=DP-2:edid/a.bin,HDMI-A-1:edid/oskal-HDMI-A-1.bin\n");
    const CliInBed shown = run({"override", "show"});
    EXPECT_TRUE(shown.out.ends_with("Boot parameter: edid_firmware HDMI-A-1:edid/oskal-HDMI-A-1.bin.\n")) << shown.out;

    // A product other than the display's is refused, exit 1, while the installed file stays as it
    // was.
    const CliInBed other = run({"override", "install", file("other.bin", TestBlocks::edid("NEW", 0x4321)).string()});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), desired) << "a refused file changes nothing";

    // A kernel started without the parameter: the file's own entry is what to take out.
    writeText(scratch / "cmdline", "ro quiet\n");
    // remove keeps a backup of the firmware file in backups/overrides before it deletes the file.
    const CliInBed removed = run({"override", "remove"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(fs::exists(firmwareFile()));
    const std::vector<fs::path> kept = filesIn(backupFolder() / "overrides");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(removed.out,
              "The firmware file that was there is saved in " + kept.front().string() + ".\nDeleted "
                  + firmwareFile().string()
                  + ".\nTake drm.edid_firmware=HDMI-A-1:edid/oskal-HDMI-A-1.bin out of "
                    "GRUB_CMDLINE_LINUX_DEFAULT in /etc/default/grub, run update-grub (and "
                    "update-initramfs -u when the driver loads from the initramfs) as root, and reboot.\n");
    // A second remove finds no file and still exits 0.
    const CliInBed again = run({"override", "remove"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.starts_with("There is no " + firmwareFile().string() + "; nothing was changed.\n"));
}

// Without a DDC channel the EEPROM cannot say which monitor it is; the
// kernel's copy of its EDID still does.
TEST_F(KernelOverrideTest, WithoutDdcChannelTheKernelsCopyNamesTheProduct)
{
    // No adapter and no ddc line: the connector has no DDC bus, and only the kernel's copy written
    // below carries the display's product ID.
    useKernel("card 0 amdgpu\nconnector HDMI-A-1\n");
    DataTestSupport::writeBytes(kernelCopy(), original);
    const fs::path other = file("other.bin", otherProduct);

    // The file's NEW4321 differs from the OLD1234 in the kernel's copy, so the file is refused.
    const CliInBed refused = run({"override", "install", other.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Product ID does not match display: the file is for NEW4321, the display is OLD1234.\n"
              "Nothing was written; give --force to write the data anyway.\n");
    EXPECT_FALSE(fs::exists(firmwareFile()));

    // With --force the mismatched file is written.
    const CliInBed forced = run({"override", "install", "--force", other.string()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), otherProduct);

    // desired matches the kernel's copy, so it replaces the forced file without --force.
    const CliInBed same = run({"override", "install", file("same.bin", desired).string()});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), desired);
}

TEST_F(KernelOverrideTest, TheFirmwareFileReplacedOrDeletedIsBackedUpApartFromTheEepromBackups)
{
    useMonitor("amdgpu");
    const CliInBed first = run({"override", "install", file("new.bin", desired).string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The first install had no firmware file to keep, so it makes no backup folder.
    EXPECT_FALSE(fs::exists(backupFolder())) << "nothing was there to keep";

    const Bytes next = TestBlocks::edid("OLD", 0x1234, "Next", 1);
    const CliInBed replaced = run({"override", "install", file("next.bin", next).string()});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), next);
    const std::vector<fs::path> kept = filesIn(backupFolder() / "overrides");
    ASSERT_EQ(kept.size(), 1u);
    // The backup holds what was replaced: desired, not next.
    EXPECT_EQ(DataTestSupport::readBytes(kept.front()), desired);
    EXPECT_TRUE(replaced.out.starts_with("The firmware file that was there is saved in " + kept.front().string()
                                         + ".\nSaved the EDID as "))
        << replaced.out;
    // Firmware backups sit only in the overrides subfolder, never among the folder's own files.
    EXPECT_EQ(filesIn(backupFolder()), std::vector<fs::path>{}) << "restore lists the folder's own files";

    const CliInBed removed = run({"override", "remove"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(fs::exists(firmwareFile()));
    // remove adds a second backup, of next, beside the first.
    EXPECT_EQ(filesIn(backupFolder() / "overrides").size(), 2u);
    EXPECT_TRUE(removed.out.starts_with("The firmware file that was there is saved in ")) << removed.out;
}

TEST_F(KernelOverrideTest, AFirmwareFileThatCannotBeKeptStays)
{
    useMonitor("amdgpu");
    ASSERT_EQ(run({"override", "install", file("new.bin", desired).string()}).exitCode, 0);
    // A file where the backup folder should be.
    fs::create_directories(backupFolder().parent_path());
    // A plain file at the backup folder's path makes creating backups/overrides fail.
    writeText(backupFolder(), "");

    const CliInBed replaced =
        run({"override", "install", file("next.bin", TestBlocks::edid("OLD", 0x1234, "Next", 1)).string()});
    // With no backup possible, install refuses to replace the file.
    EXPECT_EQ(replaced.exitCode, 1);
    EXPECT_TRUE(replaced.err.starts_with("The firmware file already there could not be saved in the backup folder "
                                         + backupFolder().string() + "/overrides. Nothing was changed.\n"))
        << replaced.err;
    const CliInBed removed = run({"override", "remove"});
    EXPECT_EQ(removed.exitCode, 1);
    // remove refuses for the same reason, and the file still holds desired.
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), desired);
}

// name becomes the case name through CaseName, commandLine is written as the boot line, and shown
// is the text expected after "Boot parameter: ".
struct BootLineCase {
    const char* name;
    std::string commandLine;
    std::string shown;
};

class KernelOverrideBootLineTest : public KernelOverrideTest, public testing::WithParamInterface<BootLineCase> {};

TEST_P(KernelOverrideBootLineTest, ShowReadsTheParameterAsTheKernelDoes)
{
    useMonitor("amdgpu");
    // Written after useMonitor, over the boot line that SetUp wrote.
    writeText(scratch / "cmdline", GetParam().commandLine);
    const CliInBed shown = run({"override", "show"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(shown.out.ends_with("Boot parameter: " + GetParam().shown + "\n")) << shown.out;
}

// Only the last drm.edid_firmware counts, even when it lacks this connector. An entry naming
// HDMI-A-1 wins over an entry without a connector whatever their order, and an entry without a
// connector applies when none names HDMI-A-1.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, KernelOverrideBootLineTest,
    testing::Values(
        BootLineCase{"TheLastOfTwoWins",
                     "drm.edid_firmware=HDMI-A-1:edid/first.bin ro drm.edid_firmware=HDMI-A-1:edid/last.bin quiet\n",
                     "edid_firmware HDMI-A-1:edid/last.bin."},
        BootLineCase{"AnEarlierOneCountsNoMore",
                     "drm.edid_firmware=HDMI-A-1:edid/first.bin drm.edid_firmware=DP-2:edid/b.bin\n",
                     "the running kernel was started without edid_firmware for HDMI-A-1."},
        BootLineCase{"TheConnectorsEntryBeforeOneForEvery",
                     "ro drm.edid_firmware=edid/any.bin,HDMI-A-1:edid/oskal-HDMI-A-1.bin\n",
                     "edid_firmware HDMI-A-1:edid/oskal-HDMI-A-1.bin."},
        BootLineCase{"AnEntryForEvery", "ro drm.edid_firmware=DP-2:edid/b.bin,edid/any.bin\n",
                     "edid_firmware edid/any.bin."}),
    CaseName());

TEST_F(KernelOverrideTest, InstallKeepsTheOtherConnectorsEntriesOfTheBootParameter)
{
    useMonitor("amdgpu");
    writeText(scratch / "cmdline", "ro quiet drm.edid_firmware=DP-2:edid/a.bin,HDMI-A-1:edid/old.bin\n");
    // The line install should suggest: DP-2's entry kept, and HDMI-A-1's entry pointed at the
    // program's own file.
    const std::string next = "drm.edid_firmware=DP-2:edid/a.bin,HDMI-A-1:edid/oskal-HDMI-A-1.bin";
    const CliInBed installed = run({"override", "install", file("new.bin", desired).string()});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    EXPECT_NE(installed.out.find("\nThe running kernel was started with "
                                 "drm.edid_firmware=DP-2:edid/a.bin,HDMI-A-1:edid/old.bin. Replace it with "
                                 + next
                                 + " on the kernel's command line: in GRUB_CMDLINE_LINUX_DEFAULT in "
                                   "/etc/default/grub, then run update-grub as root and reboot.\n"),
              std::string::npos)
        << installed.out;

    // With the suggested line already running, a second install only says that the next reboot
    // takes the new file.
    writeText(scratch / "cmdline", "ro quiet " + next + "\n");
    const CliInBed again = run({"override", "install", file("new.bin", desired).string()});
    EXPECT_NE(again.out.find("\nThe running kernel was started with " + next
                             + " already: it takes the new file at the next reboot.\n"),
              std::string::npos)
        << again.out;

    // remove suggests keeping DP-2's entry alone.
    const CliInBed removed = run({"override", "remove"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_TRUE(removed.out.ends_with("Replace " + next
                                      + " with drm.edid_firmware=DP-2:edid/a.bin in GRUB_CMDLINE_LINUX_DEFAULT in "
                                        "/etc/default/grub, run update-grub (and update-initramfs -u when the "
                                        "driver loads from the initramfs) as root, and reboot.\n"))
        << removed.out;
}

// The parameter names connectors without their card.
TEST_F(KernelOverrideTest, InstallWarnsOfAConnectorOfTheSameNameOnAnotherCard)
{
    // Card 1 also has a connector named HDMI-A-1, disconnected, and a DP-1 whose name does not
    // clash.
    useKernel("adapter " + std::to_string(monitorBus) + "\n" + eepromLines(0xA0, original)
              + "card 0 amdgpu\nconnector HDMI-A-1\nddc " + std::to_string(monitorBus)
              + "\ncard 1 i915\nconnector HDMI-A-1 disconnected\nconnector DP-1 disconnected\n");
    const CliInBed installed = run({"override", "install", file("new.bin", desired).string()});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    // The warning is the whole of err, and exit 0 shows that install went ahead.
    EXPECT_EQ(installed.err,
              "Warning: card1-HDMI-A-1 has the same name for the kernel, HDMI-A-1, so the boot "
              "parameter puts this EDID in front of its monitor too.\n");
}

} // namespace
