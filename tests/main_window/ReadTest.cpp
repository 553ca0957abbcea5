#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/DataViewText.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Button = UI::Controls::Button MainWindow::*;

constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr int nvidia = Oskal::DisplayImpl::nvidiaVendor;
constexpr std::uint8_t edidAddress = Oskal::DisplayImpl::edidAddress;
constexpr std::uint8_t displayIdAddress = Oskal::DisplayImpl::displayIdAddress;
constexpr UINT question = MB_YESNO | MB_ICONWARNING;

const Bytes office = TestBlocks::edid("OKL", 0x2402, "Office 24");

// A DisplayID whose section checksum is one off.
Bytes damagedDisplayId()
{
    Bytes bytes = TestBlocks::displayId("QLN", 0x3232, "Q32U");
    ++bytes.back();
    return bytes;
}

class ReadTest : public MainWindowTest {
protected:
    // A monitor whose EEPROM at address holds bytes; the rest of each
    // EEPROM reads as erased, and a monitor needs an EDID to be found.
    std::shared_ptr<TestMonitor> addMonitorHolding(std::uint8_t address, const Bytes& bytes)
    {
        return address == edidAddress ? addMonitor(amd, bytes) : addMonitor(amd, office, bytes);
    }

    UI::Controls::Button& button(Button which) const
    {
        return (*window).*which;
    }

    void expectDataButtonsEnabled(bool enabled) const
    {
        EXPECT_EQ(window->saveFileButton.isEnabled(), enabled);
        EXPECT_EQ(window->writeEdidButton.isEnabled(), enabled);
        EXPECT_EQ(window->writeDisplayIdButton.isEnabled(), enabled);
    }

    // What the user sees as soon as a read has succeeded, while its first
    // box waits for an answer.
    std::function<void()> expectShown(const Bytes& bytes) const
    {
        return [this, bytes] {
            EXPECT_EQ(window->dataView.text(), dataViewText(bytes));
            expectDataButtonsEnabled(true);
        };
    }
};

TEST_F(ReadTest, ReadEdidShowsTheBlockCachesItAndUnlocksTheDataButtonsWithoutABox)
{
    addMonitor(amd, office);
    open();

    click(window->readEdidButton);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window->data->bytes, office);
    EXPECT_EQ(window->data->fullSize, 128);
    EXPECT_EQ(window->dataView.text(), dataViewText(office));
    EXPECT_EQ(window->selectedDisplay->edid->bytes, office);
    EXPECT_EQ(window->selectedDisplay->displayId->size(), 0);
    expectDataButtonsEnabled(true);
}

// 256 bytes come over the bus, the data declare 512: the warning, and then
// the checks of what did arrive.
TEST_F(ReadTest, AnEdidWithThreeExtensionBlocksDrawsTheSizeWarningAndThenTheChecks)
{
    Bytes large = TestBlocks::edid("QLN", 0x2727, "Q27", 3);
    ++large[255];
    const Bytes read(large.begin(), large.begin() + 256);
    addMonitor(amd, large);
    open();

    boxes.expect({window->hwnd, L"Data contains more than 256 bytes.\nOnly the first 256 bytes were read.",
                  L"Read EDID", MB_ICONWARNING},
                 IDOK, expectShown(read));
    boxes.expect({window->hwnd, L"EDID checksum is invalid. Fix?", L"Read EDID", question}, IDNO);
    click(window->readEdidButton);

    EXPECT_EQ(window->data->bytes, read);
    EXPECT_EQ(window->dataView.text(), dataViewText(read));
}

// A DisplayID announcing a second section, which lies beyond the 256 bytes
// that can be read: the warning carries Read DisplayID's caption, and the
// first section, sound, draws no question.
TEST_F(ReadTest, ADisplayIdWithASecondSectionDrawsTheSizeWarning)
{
    Bytes displayId = TestBlocks::displayId("QLN", 0x3232, "Q32U");
    displayId[3] = 0x01;
    --displayId.back();
    displayId.resize(256, 0xFF);
    addMonitor(amd, office, displayId);
    open();

    boxes.expect({window->hwnd, L"Data contains more than 256 bytes.\nOnly the first 256 bytes were read.",
                  L"Read DisplayID", MB_ICONWARNING},
                 IDOK, expectShown(displayId));
    click(window->readDisplayIdButton);

    EXPECT_EQ(window->data->bytes, displayId);
    EXPECT_EQ(window->selectedDisplay->displayId->bytes, displayId);
}

struct NotValidCase {
    std::string name;
    Button command;
    std::uint8_t address;
    Bytes eeprom;
    // What the read keeps of the 256 bytes.
    Bytes data;
    std::wstring text;
    std::wstring caption;
};

class NotValidTest : public ReadTest, public testing::WithParamInterface<NotValidCase> {};

// The data stay current and shown, and can be saved and written all the same.
TEST_P(NotValidTest, ShowsTheDataThenWarnsThatTheyAreNotValid)
{
    const NotValidCase& row = GetParam();
    addMonitorHolding(row.address, row.eeprom);
    open();

    boxes.expect({window->hwnd, row.text, row.caption, MB_ICONWARNING}, IDOK, expectShown(row.data));
    click(button(row.command));

    EXPECT_EQ(window->data->bytes, row.data);
    EXPECT_EQ(window->dataView.text(), dataViewText(row.data));
    expectDataButtonsEnabled(true);
    const DisplayDataPtr& cache =
        row.address == edidAddress ? window->selectedDisplay->edid : window->selectedDisplay->displayId;
    EXPECT_EQ(cache->bytes, row.data);
}

INSTANTIATE_TEST_SUITE_P(Rows, NotValidTest,
                         testing::Values(NotValidCase{"ReadEdidOfOtherData", &MainWindow::readEdidButton, edidAddress,
                                                      TestBlocks::pattern(256), TestBlocks::pattern(256),
                                                      L"Data is not a valid EDID or DisplayID.", L"Read EDID"},
                                         NotValidCase{"ReadDisplayIdOfABlankEeprom", &MainWindow::readDisplayIdButton,
                                                      displayIdAddress, Bytes(256, 0xFF), Bytes(256, 0xFF),
                                                      L"Data is not a valid DisplayID.", L"Read DisplayID"},
                                         // Recognised, trimmed to its declared size, and still refused.
                                         NotValidCase{"ReadDisplayIdOfAnEdid", &MainWindow::readDisplayIdButton,
                                                      displayIdAddress, office, office,
                                                      L"Data is not a valid DisplayID.", L"Read DisplayID"}),
                         CaseName());

struct FailureCase {
    std::string name;
    Button failing;
    std::wstring caption;
    std::uint8_t silentAddress;
    Button working;
};

class ReadFailureTest : public ReadTest, public testing::WithParamInterface<FailureCase> {};

// Whether or not there were data before, a failed read leaves the data, the
// view, the buttons and the caches as they were.
TEST_P(ReadFailureTest, ShowsTheErrorAndChangesNothing)
{
    const FailureCase& row = GetParam();
    const Bytes displayId = TestBlocks::displayId("QLN", 0x3232, "Q32U");
    const std::shared_ptr<TestMonitor> monitor = addMonitor(nvidia, office, displayId);
    open();
    monitor->devices.erase(row.silentAddress);
    const MessageBoxScript::Box failure{window->hwnd, L"Failed to communicate with display.", row.caption,
                                        MB_ICONERROR};

    boxes.expect(failure, IDOK);
    click(button(row.failing));

    EXPECT_EQ(window->dataView.text(), L"No data");
    EXPECT_EQ(window->data->size(), 0);
    expectDataButtonsEnabled(false);

    click(button(row.working));
    const Bytes before = window->data->bytes;
    const std::wstring shown = window->dataView.text();
    const Bytes edidCache = window->selectedDisplay->edid->bytes;
    const Bytes displayIdCache = window->selectedDisplay->displayId->bytes;
    boxes.expect(failure, IDOK);
    click(button(row.failing));

    EXPECT_EQ(window->data->bytes, before);
    EXPECT_EQ(window->dataView.text(), shown);
    expectDataButtonsEnabled(true);
    EXPECT_EQ(window->selectedDisplay->edid->bytes, edidCache);
    EXPECT_EQ(window->selectedDisplay->displayId->bytes, displayIdCache);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadFailureTest,
                         testing::Values(FailureCase{"ReadEdid", &MainWindow::readEdidButton, L"Read EDID", edidAddress,
                                                     &MainWindow::readDisplayIdButton},
                                         FailureCase{"ReadDisplayId", &MainWindow::readDisplayIdButton,
                                                     L"Read DisplayID", displayIdAddress, &MainWindow::readEdidButton}),
                         CaseName());

struct DisplayIdCase {
    std::string name;
    Button command;
    std::uint8_t address;
    std::wstring caption;
};

class DisplayIdReadTest : public ReadTest, public testing::WithParamInterface<DisplayIdCase> {};

// Read EDID takes a DisplayID too, and its question carries Read EDID's
// caption. The repair is the view's: the cache keeps the bytes as read.
TEST_P(DisplayIdReadTest, ADamagedDisplayIdIsOfferedItsChecksumFix)
{
    const DisplayIdCase& row = GetParam();
    const Bytes damaged = damagedDisplayId();
    const Bytes repaired = TestBlocks::displayId("QLN", 0x3232, "Q32U");
    addMonitorHolding(row.address, damaged);
    open();

    boxes.expect({window->hwnd, L"DisplayID checksum is invalid. Fix?", row.caption, question}, IDYES,
                 expectShown(damaged));
    click(button(row.command));

    EXPECT_EQ(window->data->bytes, repaired);
    EXPECT_EQ(window->dataView.text(), dataViewText(repaired));
    const DisplayDataPtr& cache =
        row.address == edidAddress ? window->selectedDisplay->edid : window->selectedDisplay->displayId;
    EXPECT_EQ(cache->bytes, damaged);
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayIdReadTest,
                         testing::Values(DisplayIdCase{"ReadEdid", &MainWindow::readEdidButton, edidAddress,
                                                       L"Read EDID"},
                                         DisplayIdCase{"ReadDisplayId", &MainWindow::readDisplayIdButton,
                                                       displayIdAddress, L"Read DisplayID"}),
                         CaseName());

// A header damaged in transit and an extension block with a bad checksum:
// the questions come in order, and the view ends with the EDID as it should
// be, while the monitor and the cache keep what was read.
TEST_F(ReadTest, ADamagedEdidIsRepairedInTheViewOnly)
{
    const Bytes good = TestBlocks::edid("QLN", 0x2727, "Q27", 1);
    Bytes damaged = good;
    damaged[1] = 0x00;
    ++damaged[255];
    const std::shared_ptr<TestMonitor> monitor = addMonitor(amd, damaged);
    open();
    Bytes headerFixed = damaged;
    headerFixed[1] = 0xFF;

    boxes.expect({window->hwnd, L"EDID header is corrupted. Fix?", L"Read EDID", question}, IDYES,
                 expectShown(damaged));
    boxes.expect({window->hwnd, L"EDID checksum is invalid. Fix?", L"Read EDID", question}, IDYES,
                 [this, headerFixed] { EXPECT_EQ(window->dataView.text(), dataViewText(headerFixed)); });
    click(window->readEdidButton);

    EXPECT_EQ(window->data->bytes, good);
    EXPECT_EQ(window->dataView.text(), dataViewText(good));
    EXPECT_EQ(window->selectedDisplay->edid->bytes, damaged);
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(256), damaged);
}

// Data read from one monitor stay when another is chosen, so that they can
// be written there; the next read goes to the monitor now selected.
TEST_F(ReadTest, SelectingAnotherDisplayKeepsTheDataAndTheNextReadGoesThere)
{
    const Bytes studio = TestBlocks::edid("VSK", 0x2210, "Studio 22");
    const std::shared_ptr<TestMonitor> first = addMonitor(amd, office);
    const std::shared_ptr<TestMonitor> second = addMonitor(nvidia, studio);
    open();
    click(window->readEdidButton);
    const std::size_t firstEvents = first->log.size();

    SendMessageW(window->displaySelector.handle(), CB_SETCURSEL, 1, 0);
    SendMessageW(window->hwnd, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window->displaySelector.handle()));

    EXPECT_EQ(window->selectedIndex, 1);
    EXPECT_EQ(window->data->bytes, office);
    EXPECT_EQ(window->dataView.text(), dataViewText(office));
    expectDataButtonsEnabled(true);

    click(window->readEdidButton);
    EXPECT_EQ(window->data->bytes, studio);
    EXPECT_EQ(first->log.size(), firstEvents);
    EXPECT_TRUE(boxes.shown.empty());
}

}
