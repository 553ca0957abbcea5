// oskal-cli override on Linux, on a kernel that umockdev simulates: the
// connector's edid in sysfs, debugfs (which umockdev's preload finds under
// the bed's /sys, as the kernel mounts it at /sys/kernel/debug), a
// firmware folder and a boot command line in the test's scratch folder.

#include "KernelFixture.h"

#include "simulator_support/ScenarioText.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);

constexpr int monitorBus = 5;

class KernelOverrideTest : public KernelFixture {
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        environment["OSKAL_FIRMWARE_DIR"] = (scratch / "firmware").string();
        environment["OSKAL_PROC_CMDLINE"] = (scratch / "cmdline").string();
        writeText(scratch / "cmdline", "BOOT_IMAGE=/vmlinuz root=/dev/sda1 ro quiet\n");
    }

    // One monitor on card0's HDMI-A-1 of a card that driver runs; the
    // kernel's copy of its EDID is the EEPROM's, and debugfs has the
    // connector's folder unless told otherwise.
    void useMonitor(const std::string& driver, bool debugfs = true)
    {
        useKernel("adapter " + std::to_string(monitorBus) + "\n" + eepromLines(0xA0, original) + "card 0 " + driver
                  + "\nconnector HDMI-A-1\nddc " + std::to_string(monitorBus) + "\n");
        DataTestSupport::writeBytes(kernelCopy(), original);
        if (debugfs) {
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
        std::ofstream(path) << text;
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
        writeText(debugfsFolder() / "trigger_hotplug", "");
        fs::remove(kernelCopy());
        fs::create_symlink(debugfsFolder() / "edid_override", kernelCopy());
    }
};

TEST_F(KernelOverrideTest, TryStartsTheProbeWhereTheDriverOffersOneAndResetClears)
{
    useMonitor("amdgpu");
    offerHotplug();
    const CliInBed tried = run({"override", "try", file("new.bin", desired).string()});
    EXPECT_EQ(tried.exitCode, 0) << tried.err;
    EXPECT_EQ(DataTestSupport::readBytes(debugfsFolder() / "edid_override"), desired);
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
    DataTestSupport::writeBytes(kernelCopy(), original);
    writeText(debugfsFolder() / "trigger_hotplug", "");
    const CliInBed reset = run({"override", "reset"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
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
    useMonitor("i915");
    const CliInBed tried = run({"override", "try", file("new.bin", desired).string()});
    EXPECT_EQ(tried.exitCode, 0) << tried.err;
    EXPECT_EQ(DataTestSupport::readBytes(debugfsFolder() / "edid_override"), desired);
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
    EXPECT_NE(shown.out.find("Kernel's copy: equals the display's EEPROM:\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("debugfs override:\n  product ID: OLD1234\n  product name: Written\n"), std::string::npos)
        << shown.out;

    const CliInBed reset = run({"override", "reset"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(readText(debugfsFolder() / "edid_override"), "reset");
}

TEST_F(KernelOverrideTest, RefusedWritesAreNamedWithTheirCause)
{
    Bytes badChecksum = desired;
    badChecksum[127] ^= 0x01;
    useMonitor("amdgpu");
    // A file of the real kernel that refuses what it cannot take with
    // EINVAL, as edid_override refuses an invalid EDID since Linux 6.2.
    fs::remove(debugfsFolder() / "edid_override");
    fs::create_symlink("/proc/self/oom_score_adj", debugfsFolder() / "edid_override");
    const CliInBed invalid = run({"override", "try", "--force", file("bad.bin", badChecksum).string()});
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err,
              "The kernel refused the EDID as invalid (Linux 6.2 and later check it). Nothing was changed.\n");
    EXPECT_EQ(invalid.out, "");

    const CliInBed unforced = run({"override", "try", file("bad.bin", badChecksum).string()});
    EXPECT_EQ(unforced.exitCode, 1);
    EXPECT_TRUE(unforced.err.ends_with("Nothing was written; give --force to write the data anyway.\n"))
        << unforced.err;
}

TEST_F(KernelOverrideTest, WithoutDebugfsNothingIsTried)
{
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
    EXPECT_NE(shown.out.find("debugfs override: unknown; " + cause + "\n"), std::string::npos) << shown.out;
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
    EXPECT_EQ(DataTestSupport::readBytes(debugfsFolder() / "edid_override"), Bytes()) << "install tries nothing";

    writeText(scratch / "cmdline", "ro quiet drm.edid_firmware=DP-2:edid/a.bin,HDMI-A-1:edid/oskal-HDMI-A-1.bin\n");
    const CliInBed shown = run({"override", "show"});
    EXPECT_TRUE(shown.out.ends_with("Boot parameter: edid_firmware HDMI-A-1:edid/oskal-HDMI-A-1.bin.\n")) << shown.out;

    const CliInBed other = run({"override", "install", file("other.bin", TestBlocks::edid("NEW", 0x4321)).string()});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(DataTestSupport::readBytes(firmwareFile()), desired) << "a refused file changes nothing";

    const CliInBed removed = run({"override", "remove"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(fs::exists(firmwareFile()));
    EXPECT_EQ(removed.out,
              "Deleted " + firmwareFile().string()
                  + ".\nTake drm.edid_firmware=HDMI-A-1:edid/oskal-HDMI-A-1.bin out of "
                    "GRUB_CMDLINE_LINUX_DEFAULT in /etc/default/grub, run update-grub (and "
                    "update-initramfs -u when the driver loads from the initramfs) as root, and reboot.\n");
    const CliInBed again = run({"override", "remove"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.starts_with("There is no " + firmwareFile().string() + "; nothing was changed.\n"));
}

} // namespace
