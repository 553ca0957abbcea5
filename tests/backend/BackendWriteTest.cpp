// writeAndVerify through each back end into a simulated EEPROM, and what the
// EEPROM holds afterwards, read by a new list after the libraries were
// unloaded and loaded again; and a read that fails, through each back end.

#include "simulator_support/ScenarioText.h"
#include "simulator_support/SimulatorFixture.h"

#include "display/DisplayImpl.h"
#include "display/DisplayList.h"
#include "display/system_drivers/VendorBackends.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace {

struct Vendor {
    std::string name;
    // Scenario lines up to the display.
    std::string scenario;
};

struct WriteCase {
    std::string name;
    // Display lines before its EEPROM contents.
    std::string display;
    // Null when the write succeeds.
    const wchar_t* error;
    // Packets the monitor did not acknowledge.
    std::size_t refusals;
};

const Vendor vendors[] = {
    {"Amd", "adl\nadapter 0 P\n"},
    {"Nvidia", "nvapi\ngpu\n"},
};

const WriteCase writeCases[] = {
    {"Plain", "", nullptr, 0},
    // Each 8-byte page packet wraps inside a 4-byte page; the byte pass
    // mends what the page pass left.
    {"FourBytePages", "page-size 4\n", nullptr, 0},
    {"RefusedTwiceThenAccepted", "fail-writes 2\n", nullptr, 2},
    {"WriteProtected", "write-protect\n", L"Display is write-protected.", 0},
    {"NeverAccepted", "fail-writes 10\n", L"Failed to write data.", 10},
};

class BackendWriteTest : public SimulatorFixture, public testing::WithParamInterface<std::tuple<Vendor, WriteCase>> {
protected:
    const std::vector<std::uint8_t> original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
    const std::vector<std::uint8_t> desired = TestBlocks::edid("NEW", 0x4321, "Written", 1);

    std::size_t refusedTransfers() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(
            simulatorLog(), [](const std::string& line) { return line.ends_with("(no acknowledge)"); }));
    }
};

TEST_P(BackendWriteTest, WritesAndVerifiesThroughTheBackEnd)
{
    const auto& [vendor, test] = GetParam();
    useScenario(vendor.scenario + "display 0\n" + test.display + eepromLines(0xA0, original));
    {
        DisplayList list(std::make_unique<VendorBackends>());
        ASSERT_TRUE(list.refresh());
        ASSERT_EQ(list.entries.size(), 1u);
        DisplayPtr& display = list.entries[0];
        ASSERT_EQ(display->edid->bytes, original);

        const wchar_t* error = nullptr;
        try {
            // The simulated EEPROM holds the 256 bytes of original and nothing more.
            display->writeAndVerify(Oskal::DisplayImpl::edidAddress, display->edid, DisplayData(desired),
                                    display->edid->bytes);
        } catch (const wchar_t* raised) {
            error = raised;
        }

        EXPECT_EQ(error ? std::wstring(error) : std::wstring(), test.error ? std::wstring(test.error) : std::wstring());
    }
    EXPECT_EQ(refusedTransfers(), test.refusals);
    DisplayList again(std::make_unique<VendorBackends>());
    ASSERT_TRUE(again.refresh());
    ASSERT_EQ(again.entries.size(), 1u);
    EXPECT_EQ(again.entries[0]->edid->bytes, test.error ? original : desired);
}

std::string writeCaseName(const testing::TestParamInfo<std::tuple<Vendor, WriteCase>>& info)
{
    return std::get<0>(info.param).name + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BackendWriteTest,
                         testing::Combine(testing::ValuesIn(vendors), testing::ValuesIn(writeCases)), writeCaseName);

class BackendReadTest : public SimulatorFixture, public testing::WithParamInterface<Vendor> {};

// Nothing answers at 0xA5: the output keeps what it held.
TEST_P(BackendReadTest, FailedReadLeavesTheOutputAlone)
{
    useScenario(GetParam().scenario + displayLines(0, "D0"));
    DisplayList list(std::make_unique<VendorBackends>());
    ASSERT_TRUE(list.refresh());
    ASSERT_EQ(list.entries.size(), 1u);
    std::vector<std::uint8_t> out{1, 2, 3};

    EXPECT_FALSE(list.entries[0]->i2cRead(0xA5, out, 256));

    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Vendors, BackendReadTest, testing::ValuesIn(vendors), CaseName());

}
