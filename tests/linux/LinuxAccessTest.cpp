// What stops oskal-cli on Linux before anything is sent: no DRM connector,
// no connected one, no /dev/i2c-N for a connector's adapter (the i2c-dev
// module not loaded), and a bus the user may not open.

#include "KernelFixture.h"

#include "simulator_support/ScenarioText.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// card0's DP-1 on adapter 5 answers; HDMI-A-1, on adapter 93, comes after
// it, so that the first bus is open when the second fails.
constexpr int answeringBus = 5;

std::string twoConnectors(const std::string& secondAdapter)
{
    return "adapter 5\n" + eepromLines(0xA0, TestBlocks::edid("OSK", 0x0100, "First")) + "adapter 93\n" + secondAdapter
        + eepromLines(0xA0, TestBlocks::edid("OSK", 0x0200, "Second"))
        + "card 0 amdgpu\nconnector DP-1\nddc 5\nconnector HDMI-A-1\nddc 93\n";
}

struct AccessCase {
    std::string name;
    std::string kernel;
    std::string message;
    // The case runs oskal-cli as another user, which only root can.
    bool asOtherUser;
};

class LinuxAccessTest : public KernelFixture, public testing::WithParamInterface<AccessCase> {};

TEST_P(LinuxAccessTest, ExitsWithOneAndSendsNothing)
{
    if (GetParam().asOtherUser && geteuid() != 0) {
        GTEST_SKIP() << "only root can run oskal-cli as an ordinary user";
    }
    useKernel(GetParam().kernel);
    const std::string input = file("new.bin", TestBlocks::edid("NEW", 0x4321, "Written", 1)).string();
    for (const std::vector<std::string>& words : {std::vector<std::string>{"list"}, std::vector<std::string>{"read"},
                                                  std::vector<std::string>{"write", input}}) {
        const CliInBed run = KernelFixture::run(words);
        EXPECT_EQ(run.exitCode, 1) << words.front();
        EXPECT_EQ(run.err, GetParam().message) << words.front();
        EXPECT_EQ(run.out, "") << words.front();
    }
    for (const int bus : {answeringBus, 93}) {
        try {
            for (const std::string& line : log(bus)) {
                EXPECT_EQ(line, "open") << "i2c-" << bus << ": nothing is sent";
            }
        } catch (const std::out_of_range&) {
            // No node for that bus in this case.
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, LinuxAccessTest,
    testing::Values(
        AccessCase{"NoDrmConnector", "",
                   "No display connectors found: the kernel lists no DRM connector in /sys/class/drm.\n", false},
        AccessCase{"NoConnectedConnector", "card 0 i915\nconnector DP-1 disconnected\nddc 5\n",
                   "No compatible displays found.\n", false},
        AccessCase{"I2cDevNotLoaded", twoConnectors("no-node\n"),
                   "There is no /dev/i2c-93, the DDC channel of card0-HDMI-A-1: the i2c-dev kernel module is not "
                   "loaded. Load it with \"modprobe i2c-dev\" as root (to load it at every start, put i2c-dev in "
                   "/etc/modules-load.d/i2c-dev.conf).\n",
                   false},
        AccessCase{"NoPermission", twoConnectors("root-only\n"),
                   "No permission to open /dev/i2c-93, the DDC channel of card0-HDMI-A-1. Run oskal-cli as root, or "
                   "give your user access to the display DDC buses with a udev rule or a group (see \"On Linux\" in "
                   "the README).\n",
                   true}),
    CaseName());

} // namespace
