// What stops oskal-cli on Linux before anything is sent: no DRM connector,
// no connected one, no /dev/i2c-N for the connectors' adapters (the i2c-dev
// module not loaded), and buses the user may not open; and a connector
// whose bus is missing or refused beside one that works.

#include "KernelFixture.h"

#include "simulator_support/ScenarioText.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// card0's DP-1 on adapter 5, then HDMI-A-1 on adapter 93, each with its
// own faults.
constexpr int firstBus = 5;

std::string twoConnectors(const std::string& firstAdapter, const std::string& secondAdapter)
{
    return "adapter 5\n" + firstAdapter + eepromLines(0xA0, TestBlocks::edid("OSK", 0x0100, "First")) + "adapter 93\n"
        + secondAdapter + eepromLines(0xA0, TestBlocks::edid("OSK", 0x0200, "Second"))
        + "card 0 amdgpu\nconnector DP-1\nddc 5\nconnector HDMI-A-1\nddc 93\n";
}

const std::string i2cDevMissing =
    "There is no /dev/i2c-93, the DDC channel of card0-HDMI-A-1: the i2c-dev kernel module is not loaded. Load it "
    "with \"modprobe i2c-dev\" as root (to load it at every start, put i2c-dev in "
    "/etc/modules-load.d/i2c-dev.conf).\n";
const std::string noPermission =
    "No permission to open /dev/i2c-93, the DDC channel of card0-HDMI-A-1. Run oskal-cli as root, or give your user "
    "access to the display DDC buses with a udev rule or a group (see \"On Linux\" in the README).\n";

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
    for (const int bus : {firstBus, 93}) {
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
        AccessCase{"I2cDevNotLoaded", "adapter 93\nno-node\ncard 0 amdgpu\nconnector HDMI-A-1\nddc 93\n", i2cDevMissing,
                   false},
        // The first refused bus is the one named, whatever comes after it.
        AccessCase{"NoPermission", twoConnectors("root-only\n", "root-only\n"),
                   "No permission to open /dev/i2c-5, the DDC channel of card0-DP-1. Run oskal-cli as root, or give "
                   "your user access to the display DDC buses with a udev rule or a group (see \"On Linux\" in the "
                   "README).\n",
                   true},
        // DP-2 has no DDC channel at all; the closed bus is what to mend.
        AccessCase{"NoUsableConnector",
                   "adapter 93\nno-node\ncard 0 amdgpu\nconnector DP-2\nconnector HDMI-A-1\nddc 93\n", i2cDevMissing,
                   false}),
    CaseName());

struct ClosedBusCase {
    std::string name;
    std::string fault;
    std::string column;
    std::string message;
    bool asOtherUser;
};

class LinuxClosedBusTest : public KernelFixture, public testing::WithParamInterface<ClosedBusCase> {};

TEST_P(LinuxClosedBusTest, OtherConnectorsWorkAndTheClosedOneStopsWithItsReason)
{
    if (GetParam().asOtherUser && geteuid() != 0) {
        GTEST_SKIP() << "only root can run oskal-cli as an ordinary user";
    }
    useKernel(twoConnectors("", GetParam().fault));
    const CliInBed list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out,
              "1\tcard0-DP-1\tamdgpu\tOSK0100\tFirst\n2\tcard0-HDMI-A-1\tamdgpu\t-\t" + GetParam().column + "\n");
    EXPECT_EQ(list.err, "");

    const CliInBed read = run({"read", "--display", "card0-DP-1"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out.substr(0, 24), "00 FF FF FF FF FF FF 00 ");

    const std::string input = file("new.bin", TestBlocks::edid("NEW", 0x4321, "Written", 1)).string();
    for (const std::vector<std::string>& words : {std::vector<std::string>{"read", "--display", "2"},
                                                  std::vector<std::string>{"write", "--display", "2", input}}) {
        const CliInBed refused = run(words);
        EXPECT_EQ(refused.exitCode, 1) << words.front();
        EXPECT_EQ(refused.err, GetParam().message) << words.front();
        EXPECT_EQ(refused.out, "") << words.front();
    }
    try {
        for (const std::string& line : log(93)) {
            EXPECT_EQ(line, "open") << "nothing reaches the closed bus";
        }
    } catch (const std::out_of_range&) {
        // No node for that bus in this case.
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinuxClosedBusTest,
    testing::Values(ClosedBusCase{"I2cDevNotLoaded", "no-node\n", "i2c-dev not loaded", i2cDevMissing, false},
                    ClosedBusCase{"NoPermission", "root-only\n", "no permission", noPermission, true}),
    CaseName());

} // namespace

namespace {

// The man page goes into the Linux package: every command and option that
// the Linux usage text names must be in it, as the man page writes it.
TEST(LinuxManPageTest, NamesEveryCommandAndOptionOfTheLinuxUsage)
{
    const KernelTestBed bed(Scenario::Kernel{});
    const DataTestSupport::ScratchFolder folder;
    const CliInBed help = CliInBed::run(bed, {"--help"}, folder.path(), {});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::ifstream file(OSKAL_MAN_PAGE);
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty()) << OSKAL_MAN_PAGE;
    // Options are the words that start with a dash; commands follow the
    // program's name.
    std::string text = help.out;
    std::ranges::replace_if(
        text, [](char c) { return c == '[' || c == ']' || c == '|'; }, ' ');
    std::istringstream words(text);
    std::set<std::string> names;
    std::string previous;
    for (std::string word; words >> word; previous = word) {
        if ((word.size() > 1 && word[0] == '-' && word.back() != ',') || previous == "oskal-cli") {
            names.insert(word);
        }
    }
    for (const std::string& name : names) {
        std::string escaped;
        for (const char c : name) {
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        EXPECT_NE(page.find(escaped), std::string::npos) << name;
    }
    EXPECT_GE(names.size(), 17u) << "6 commands, 11 options";
}

} // namespace
