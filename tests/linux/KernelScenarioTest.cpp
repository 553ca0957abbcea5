// The scenario's kernel part and the E-DDC segment pointer of the simulated
// monitors, which the Linux test bed relies on.

#include "simulators/common/ScenarioParser.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(KernelScenarioTest, ReadsAdaptersCardsAndConnectors)
{
    // The indentation is only for reading; other scenarios in these tests give their lines flush
    // left and parse the same way.
    const Scenario scenario = ScenarioParser::parse("kernel\n"
                                                    "  adapter 5\n"
                                                    "    rdwr-refused EOPNOTSUPP\n"
                                                    "    root-only\n"
                                                    "    eeprom 0xA0 00FF\n"
                                                    "  adapter 93\n"
                                                    "    no-node\n"
                                                    "    below-card 1\n"
                                                    "  card 1 i915\n"
                                                    "    connector DP-1\n"
                                                    "      ddc-inside 5\n"
                                                    "      edid 5\n"
                                                    "    connector HDMI-A-1 disconnected\n"
                                                    "      ddc 93\n"
                                                    "      edid empty\n"
                                                    "    connector DP-2\n");
    const Scenario::Kernel& kernel = scenario.kernel;
    ASSERT_EQ(kernel.adapters.size(), 2u);
    EXPECT_EQ(kernel.adapters[0].number, 5);
    EXPECT_EQ(kernel.adapters[0].rdwrRefusal, "EOPNOTSUPP");
    EXPECT_TRUE(kernel.adapters[0].rootOnly);
    EXPECT_FALSE(kernel.adapters[0].noNode);
    // "eeprom 0xA0 00FF" puts a device at 0xA0 holding the bytes 0x00 and 0xFF.
    EXPECT_TRUE(kernel.adapters[0].devices.devices().contains(0xA0));
    EXPECT_TRUE(kernel.adapters[1].noNode);
    EXPECT_TRUE(kernel.adapters[1].devices.devices().empty());
    // belowCard stays empty unless an adapter has a below-card line.
    EXPECT_EQ(kernel.adapters[0].belowCard, std::nullopt);
    EXPECT_EQ(kernel.adapters[1].belowCard, 1);
    ASSERT_EQ(kernel.cards.size(), 1u);
    EXPECT_EQ(kernel.cards[0].number, 1);
    EXPECT_EQ(kernel.cards[0].driver, "i915");
    const auto& connectors = kernel.cards[0].connectors;
    ASSERT_EQ(connectors.size(), 3u);
    EXPECT_EQ(connectors[0].name, "DP-1");
    EXPECT_TRUE(connectors[0].connected);
    // ddc-inside fills innerAdapter and leaves ddc empty.
    EXPECT_EQ(connectors[0].innerAdapter, 5);
    EXPECT_EQ(connectors[0].ddc, std::nullopt);
    EXPECT_FALSE(connectors[1].connected);
    EXPECT_EQ(connectors[1].ddc, 93);
    EXPECT_EQ(connectors[2].ddc, std::nullopt);
    EXPECT_EQ(connectors[2].innerAdapter, std::nullopt);
    // "edid 5" gives 5, "edid empty" gives -1, and a connector without an edid line gives nullopt.
    EXPECT_EQ(connectors[0].kernelEdidFrom, 5);
    EXPECT_EQ(connectors[1].kernelEdidFrom, -1);
    EXPECT_EQ(connectors[2].kernelEdidFrom, std::nullopt);
}

// A monitor whose EDID runs over three segments: 0x00.. in the first,
// 0x10.. in the second, 0x20.. in the third.
SimDisplay segmentedMonitor()
{
    // segment-pointer has to come before the eeprom lines, as SegmentPointerAfterEeprom shows.
    std::string lines = "kernel\nadapter 5\nsegment-pointer\n";
    for (int segment = 0; segment < 3; ++segment) {
        // Each line has 512 hex digits, 256 bytes, all one repeated digit: segment 0 reads 0x00,
        // segment 1 reads 0x11 and segment 2 reads 0x22.
        lines += "eeprom 0xA0 " + std::string(512, static_cast<char>('0' + segment)) + "\n";
    }
    return ScenarioParser::parse(lines).kernel.adapters.at(0).devices;
}

std::uint8_t firstByte(SimDisplay& monitor)
{
    std::array<std::uint8_t, 1> byte{};
    const std::array<std::uint8_t, 1> offset{0x00};
    // The offset goes to the write address 0xA0 and the byte comes from the read address 0xA1;
    // both must be acknowledged.
    EXPECT_TRUE(monitor.write(0xA0, offset));
    EXPECT_TRUE(monitor.read(0xA1, byte));
    return byte[0];
}

TEST(SegmentPointerTest, ChoosesTheSegmentUntilTheTransactionEnds)
{
    SimDisplay monitor = segmentedMonitor();
    const std::array<std::uint8_t, 1> second{0x01};
    const std::array<std::uint8_t, 1> third{0x02};
    std::vector<std::uint8_t> seen;
    seen.push_back(firstByte(monitor));
    // Writing 2 to the segment pointer at 0x60 moves reads into segment 2 until endTransaction.
    EXPECT_TRUE(monitor.write(0x60, third));
    seen.push_back(firstByte(monitor));
    monitor.endTransaction();
    seen.push_back(firstByte(monitor));
    EXPECT_TRUE(monitor.write(0x60, second));
    seen.push_back(firstByte(monitor));
    // Traced: segment 0 gives 0x00, the pointer set to 2 gives 0x22, endTransaction returns to
    // segment 0 and 0x00, and the pointer set to 1 gives 0x11.
    EXPECT_THAT(seen, ElementsAre(0x00, 0x22, 0x00, 0x11));
}

TEST(SegmentPointerTest, SegmentBeyondTheEdidAndAMonitorWithoutPointerDoNotAcknowledge)
{
    SimDisplay monitor = segmentedMonitor();
    const std::array<std::uint8_t, 1> fourth{0x03};
    // The write of segment 3 to the pointer is acknowledged; only the read past the three segments
    // is not.
    EXPECT_TRUE(monitor.write(0x60, fourth));
    std::array<std::uint8_t, 1> byte{};
    EXPECT_FALSE(monitor.read(0xA1, byte));

    SimDisplay plain = ScenarioParser::parse("kernel\nadapter 5\neeprom 0xA0 00\n").kernel.adapters.at(0).devices;
    // Without segment-pointer, nothing acknowledges 0x60.
    EXPECT_FALSE(plain.write(0x60, fourth));
}

struct BadScenario {
    std::string name;
    std::string text;
};

class KernelScenarioErrorTest : public testing::TestWithParam<BadScenario> {};

TEST_P(KernelScenarioErrorTest, NamesTheLine)
{
    try {
        ScenarioParser::parse(GetParam().text);
        // Reached only when parse returns instead of throwing.
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        // Each refusal names the scenario line it could not take.
        EXPECT_THAT(error.what(), testing::StartsWith("scenario line "));
    }
}

// Each case breaks one rule: a repeated adapter, an unknown refusal, a word outside its section or
// with a wrong value, a segment pointer placed wrongly or missing for more than 256 bytes, or
// below-card without a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, KernelScenarioErrorTest,
    testing::Values(BadScenario{"AdapterTwice", "kernel\nadapter 5\nadapter 5\n"},
                    BadScenario{"OtherRdwrRefusal", "kernel\nadapter 5\nrdwr-refused EIO\n"},
                    BadScenario{"DdcWithoutConnector", "kernel\ncard 0 amdgpu\nddc 5\n"},
                    BadScenario{"ConnectorOtherWord", "kernel\ncard 0 amdgpu\nconnector DP-1 off\n"},
                    BadScenario{"CardWithoutDriver", "kernel\ncard 0\n"},
                    BadScenario{"SegmentPointerAfterEeprom", "kernel\nadapter 5\neeprom 0xA0 00\nsegment-pointer\n"},
                    BadScenario{"SegmentPointerOnAdl", "adl\nadapter 0 P\ndisplay 0\nsegment-pointer\n"},
                    BadScenario{"LongEdidWithoutPointer",
                                "kernel\nadapter 5\neeprom 0xA0 " + std::string(514, '0') + "\n"},
                    BadScenario{"ConnectorOutsideCard", "kernel\nadapter 5\nconnector DP-1\n"},
                    BadScenario{"EdidWithoutConnector", "kernel\ncard 0 nvidia\nedid 3\n"},
                    BadScenario{"EdidOtherWord", "kernel\ncard 0 nvidia\nconnector DP-1\nedid none\n"},
                    BadScenario{"BelowCardWithoutNumber", "kernel\nadapter 5\nbelow-card\n"}),
    CaseName());

} // namespace
