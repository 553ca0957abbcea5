// The simulators' scenario reader, which the back-end tests rely on.

#include "simulators/common/ScenarioParser.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(ScenarioParserTest, ReadsBothLibrariesParts)
{
    // Comments, CRLF line ends and indented lines are accepted; each line attaches to the library,
    // adapter or display opened most recently before it.
    const Scenario scenario = ScenarioParser::parse("# comment\r\n"
                                                    "adl\n"
                                                    "  missing ADL_Display_EdidData_Get\n"
                                                    "  adapter 4 PATH # trailing comment\n"
                                                    "    display-list-null 2\n"
                                                    "    display 9\n"
                                                    "      page-size 4\n"
                                                    "      eeprom 0xA0 00FF 01\n"
                                                    "nvapi\n"
                                                    "  missing-interface 0x37D32E69\n"
                                                    "  fail NvAPI_Initialize -5\n"
                                                    "  gpu\n"
                                                    "    outputs 0x5\n"
                                                    "    display 2\n"
                                                    "      write-protect\n");

    ASSERT_EQ(scenario.adl.adapters.size(), 1u);
    const Scenario::Adapter& adapter = scenario.adl.adapters[0];
    EXPECT_EQ(adapter.index, 4);
    EXPECT_EQ(std::string(adapter.path.data()), "PATH");
    EXPECT_EQ(adapter.nullListCount, 2);
    ASSERT_EQ(adapter.displays.size(), 1u);
    EXPECT_EQ(adapter.displays[0].pageSize, 4);
    ASSERT_TRUE(adapter.displays[0].devices().contains(0xA0));
    // eeprom 00FF 01 fills bytes 0 to 2, with a space allowed between hex groups; byte 3 was never
    // written and reads 0xFF.
    EXPECT_THAT(std::vector(adapter.displays[0].devices().at(0xA0).contents().begin(),
                            adapter.displays[0].devices().at(0xA0).contents().begin() + 4),
                ElementsAre(0x00, 0xFF, 0x01, 0xFF));
    EXPECT_TRUE(scenario.adl.missingExports.contains("ADL_Display_EdidData_Get"));
    EXPECT_TRUE(scenario.nvapi.missingInterfaces.contains(0x37D32E69));
    EXPECT_EQ(scenario.nvapi.failures.at("NvAPI_Initialize"), -5);
    ASSERT_EQ(scenario.nvapi.gpus.size(), 1u);
    EXPECT_EQ(scenario.nvapi.gpus[0].outputs, 5u);
    // displays is in order of appearance, so displays[0] is output 2 here.
    EXPECT_TRUE(scenario.nvapi.gpus[0].displays[0].writeProtected);
}

// The one display of a scenario whose display lines are these.
SimDisplay flakyDisplay(const std::string& lines)
{
    // The given lines follow display 0's EEPROM line and so apply to that display, which starts
    // with bytes 00 11 22 33 at device 0xA0; the display is returned by value out of the parsed
    // scenario.
    Scenario scenario = ScenarioParser::parse("adl\nadapter 0 P\ndisplay 0\neeprom 0xA0 00112233\n" + lines);
    return scenario.adl.adapters.at(0).displays.at(0);
}

// Which of count reads, and of count writes carrying data, went through.
std::vector<bool> outcomes(SimDisplay& display, int count)
{
    std::vector<bool> went;
    std::array<std::uint8_t, 4> read{};
    const std::array<std::uint8_t, 2> write{0x10, 0x55};
    for (int i = 0; i < count; ++i) {
        went.push_back(display.read(0xA1, read));
        went.push_back(display.write(0xA0, write));
    }
    return went;
}

TEST(RandomFaultTest, RefusesReadsAndWritesByTheChanceGivenTheSameWayForTheSameSeed)
{
    // The same text twice gives the same seed 7; the third display differs only in its seed.
    SimDisplay display = flakyDisplay("random-faults 30 7\n");
    SimDisplay again = flakyDisplay("random-faults 30 7\n");
    SimDisplay otherSeed = flakyDisplay("random-faults 30 8\n");

    const std::vector<bool> went = outcomes(display, 500);
    const auto refused = std::count(went.begin(), went.end(), false);
    // 500 rounds make 1000 operations, and a 30 percent chance gives about 300 refusals; the
    // bounds 200 and 400 leave room on both sides.
    EXPECT_GT(refused, 200);
    EXPECT_LT(refused, 400);
    EXPECT_EQ(outcomes(again, 500), went);
    EXPECT_NE(outcomes(otherSeed, 500), went);
}

TEST(RandomFaultTest, ARefusedWriteStoresNothingAndTheOffsetWriteOfAReadIsNeverRefused)
{
    SimDisplay display = flakyDisplay("random-faults 100 1\n");
    const std::array<std::uint8_t, 2> write{0x00, 0x55};
    const std::array<std::uint8_t, 1> offset{0x00};

    // At chance 100 every data write and every read is refused, yet the one-byte write that only
    // sets the offset goes through.
    EXPECT_FALSE(display.write(0xA0, write));
    EXPECT_TRUE(display.write(0xA0, offset));
    std::array<std::uint8_t, 1> read{};
    EXPECT_FALSE(display.read(0xA1, read));
    // The refused write at offset 0 left the scenario's 0x00 in place.
    EXPECT_EQ(display.devices().at(0xA0).contents()[0], 0x00);
}

TEST(RandomFaultTest, CountedRefusalsComeFirstAndNoChanceRefusesNothing)
{
    SimDisplay display = flakyDisplay("fail-reads 2\nrandom-faults 0 5\n");
    std::array<std::uint8_t, 1> read{};

    // fail-reads 2 refuses the first two reads before the chance is consulted; with chance 0, none
    // of the following 400 operations is refused.
    EXPECT_FALSE(display.read(0xA1, read));
    EXPECT_FALSE(display.read(0xA1, read));
    const std::vector<bool> went = outcomes(display, 200);
    EXPECT_EQ(std::count(went.begin(), went.end(), false), 0);
}

TEST(CountedFaultTest, WritesAfterTheFirstFewAreRefusedThenTakenAgain)
{
    // fail-writes 2 after 3 lets three data writes through, refuses the next two, and then accepts
    // writes again.
    SimDisplay display = flakyDisplay("fail-writes 2 after 3\n");
    std::array<std::uint8_t, 1> read{};
    const std::array<std::uint8_t, 1> offset{0x00};
    std::vector<bool> went;
    for (std::uint8_t value = 1; value <= 6; ++value) {
        const std::array<std::uint8_t, 2> write{value, value};
        EXPECT_TRUE(display.write(0xA0, offset)) << "an offset alone is never refused";
        // Each write puts value at offset value, so offsets 1 to 6 are written in turn.
        went.push_back(display.write(0xA0, write));
    }
    EXPECT_TRUE(display.read(0xA1, read)) << "reads are not counted";
    EXPECT_THAT(went, ElementsAre(true, true, true, false, false, true));
    // Offsets 1 to 3 now hold 01 to 03 over the scenario's 11 22 33; the two refused writes leave
    // offsets 4 and 5 unwritten at 0xFF, and byte 0 keeps 0x00.
    EXPECT_THAT(
        std::vector(display.devices().at(0xA0).contents().begin(), display.devices().at(0xA0).contents().begin() + 7),
        ElementsAre(0x00, 0x01, 0x02, 0x03, 0xFF, 0xFF, 0x06));
}

struct BadScenario {
    std::string name;
    std::string text;
};

class ScenarioErrorTest : public testing::TestWithParam<BadScenario> {};

// Every text here must be rejected: 514 hex digits make 257 bytes for MoreThanTheEeprom, the odd
// device address 0xA1 is refused for eeprom, zero is not accepted as a failure status, and a fault
// seed must be present and non-zero.
const BadScenario badScenarios[] = {
    {"OutsideALibrary", "adapter 0 P\n"},
    {"DisplayBeforeAdapter", "adl\ndisplay 0\n"},
    {"UnknownKeyword", "adl\nadapters 2\n"},
    {"UnknownEntryPoint", "adl\nfail ADL_Nothing -1\n"},
    {"ZeroFailureStatus", "nvapi\nfail NvAPI_Initialize 0\n"},
    {"OutputBitBeyond31", "nvapi\ngpu\ndisplay 32\n"},
    {"SameOutputTwice", "nvapi\ngpu\ndisplay 1\ndisplay 1\n"},
    {"OddDeviceAddress", "adl\nadapter 0 P\ndisplay 0\neeprom 0xA1 00\n"},
    {"BrokenHex", "adl\nadapter 0 P\ndisplay 0\neeprom 0xA0 0G\n"},
    {"MoreThanTheEeprom", "adl\nadapter 0 P\ndisplay 0\neeprom 0xA0 " + std::string(514, '0') + "\n"},
    {"PageSizeNotAPowerOfTwo", "adl\nadapter 0 P\ndisplay 0\npage-size 6\n"},
    {"ReceiveLengthOnNvidia", "nvapi\ngpu\ndisplay 0\nreceive-length 4\n"},
    {"FailWritesAfterWithoutCount", "adl\nadapter 0 P\ndisplay 0\nfail-writes 2 after\n"},
    {"FailWritesOtherWord", "adl\nadapter 0 P\ndisplay 0\nfail-writes 2 before 3\n"},
    {"FaultChanceAbove100", "adl\nadapter 0 P\ndisplay 0\nrandom-faults 101 1\n"},
    {"FaultSeedZero", "adl\nadapter 0 P\ndisplay 0\nrandom-faults 10 0\n"},
    {"FaultSeedMissing", "adl\nadapter 0 P\ndisplay 0\nrandom-faults 10\n"},
    {"PathTooLong", "adl\nadapter 0 " + std::string(256, 'p') + "\n"},
};

TEST_P(ScenarioErrorTest, NamesTheLine)
{
    // If parse returns, FAIL() marks the case as accepted; a runtime_error must name the scenario
    // line it stopped at, and any other exception type is not caught here.
    try {
        ScenarioParser::parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("scenario line "));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioErrorTest, testing::ValuesIn(badScenarios), CaseName());

}
