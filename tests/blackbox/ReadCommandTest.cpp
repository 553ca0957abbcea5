#include "CommandTest.h"
#include "simulator_support/ScenarioText.h"
#include "simulators/common/DefaultScenario.h"
#include "simulators/common/ScenarioParser.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t edidAddress = 0xA0;
constexpr std::uint8_t displayIdAddress = 0xA4;

// The first length bytes of what a demonstration monitor's EEPROM holds.
Bytes demoEeprom(const SimDisplay& monitor, std::uint8_t address, std::size_t length)
{
    const auto& cells = monitor.devices().at(address).contents();
    return Bytes(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(length));
}

class ReadCommandTest : public CommandTest {};

struct DemoRead {
    // The selector lists the monitors by product ID: Office 24, Quillon Q27,
    // Quillon Q32U, Studio 22.
    int index;
    const SimDisplay& monitor;
    const wchar_t* command;
    std::uint8_t address;
    // What the data declare: a base block, one extension, a DisplayID section.
    std::size_t length;
};

// The built-in monitors, written into the test's own scenario so that no
// state file left by an earlier run of the program changes them: each block
// shown as the EEPROM holds it, up to the size it declares. Then a monitor
// without a DisplayID does not answer Read DisplayID, and the data shown
// stay.
TEST_F(ReadCommandTest, ReadsTheDemoMonitorsByteForByte)
{
    const Scenario demo = ScenarioParser::parse(defaultScenario());
    const SimDisplay& q27 = demo.adl.adapters.at(0).displays.at(0);
    const SimDisplay& office = demo.adl.adapters.at(0).displays.at(1);
    const SimDisplay& q32u = demo.nvapi.gpus.at(0).displays.at(0);
    const SimDisplay& studio = demo.nvapi.gpus.at(0).displays.at(1);
    const DemoRead reads[] = {
        {0, office, L"Read EDID", edidAddress, 128}, {1, q27, L"Read EDID", edidAddress, 256},
        {2, q32u, L"Read EDID", edidAddress, 256},   {2, q32u, L"Read DisplayID", displayIdAddress, 55},
        {3, studio, L"Read EDID", edidAddress, 128},
    };
    useScenario(defaultScenario());
    openWindow();

    for (const DemoRead& read : reads) {
        select(read.index);
        click(read.command);
        const std::wstring expected = dataViewText(demoEeprom(read.monitor, read.address, read.length));
        EXPECT_EQ(waitForView(expected), expected) << read.index << " " << testing::PrintToString(read.command);
        expectNoBox();
    }
    const std::wstring shown = dataView->text();

    select(1);
    click(L"Read DisplayID");
    expectBox(L"Failed to communicate with display.", L"Read DisplayID", BoxIcon::error, IDOK);
    EXPECT_EQ(dataView->text(), shown);
    closeWindow();
}

// A header damaged on its way into the EEPROM and an extension block with a
// bad checksum: the questions come in order, and the view ends with the
// EDID as it should be. The monitor keeps the damaged bytes: read again,
// they come back, and nothing was ever written to it (the simulator keeps a
// state file beside the scenario from the first write on).
TEST_F(ReadCommandTest, ADamagedEdidIsRepairedInTheViewOnly)
{
    const Bytes good = TestBlocks::edid("QLN", 0x2727, "Q27", 1);
    Bytes damaged = good;
    damaged[1] = 0x00;
    ++damaged[255];
    useScenario("adl\n" + adapterLine(0, "P") + "display 0\n" + eepromLines(edidAddress, damaged));
    openWindow();

    click(L"Read EDID");
    EXPECT_EQ(waitForView(dataViewText(damaged)), dataViewText(damaged));
    expectBox(L"EDID header is corrupted. Fix?", L"Read EDID", BoxIcon::warning, IDYES);
    expectBox(L"EDID checksum is invalid. Fix?", L"Read EDID", BoxIcon::warning, IDYES);
    expectNoBox();
    EXPECT_EQ(waitForView(dataViewText(good)), dataViewText(good));

    click(L"Read EDID");
    EXPECT_EQ(waitForView(dataViewText(damaged)), dataViewText(damaged));
    expectBox(L"EDID header is corrupted. Fix?", L"Read EDID", BoxIcon::warning, IDNO);
    expectNoBox();
    EXPECT_EQ(dataView->text(), dataViewText(damaged));
    closeWindow();

    EXPECT_FALSE(std::filesystem::exists(scenarioFile.string() + ".adl-state"));
}

}
