#include "BlackBoxTest.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <objbase.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

struct ButtonState {
    const wchar_t* caption;
    bool enabled;
};

// Before any data is read or loaded, nothing can be saved or written.
const ButtonState startButtons[] = {
    {L"Read EDID", true},   {L"Read DisplayID", true},   {L"Save file...", false}, {L"Load file...", true},
    {L"Write EDID", false}, {L"Write DisplayID", false}, {L"Close", true},
};

class DemoWindowTest : public BlackBoxTest {
protected:
    // The window on the built-in scenario, or nullopt with a failure.
    std::optional<ProgramWindow> startOnDemo()
    {
        useDefaultScenario();
        start();
        std::optional<ProgramWindow> window = waitForMainWindow();
        EXPECT_TRUE(window) << "the main window did not appear";
        return window;
    }

    // Closes the window and checks that the program ended as it should.
    void closeAndExpectCleanEnd(const ProgramWindow& window)
    {
        EXPECT_TRUE(window.post(WM_CLOSE));
        EXPECT_EQ(waitForExit(), 0u);
    }
};

TEST_F(DemoWindowTest, ShowsTheDemoMonitorsAndNoDataWithTheDataButtonsDisabled)
{
    const std::optional<ProgramWindow> window = startOnDemo();
    ASSERT_TRUE(window);

    EXPECT_EQ(window->text(), programTitle);
    EXPECT_EQ(visibleWindows().size(), 1u) << "no message box beside the main window";
    const std::optional<ProgramWindow> selector = window->child(L"ComboBox");
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->query(CB_GETCOUNT), demoMonitors);
    EXPECT_EQ(selector->query(CB_GETCURSEL), 0);
    const std::optional<ProgramWindow> dataView = window->child(L"Edit");
    ASSERT_TRUE(dataView);
    EXPECT_EQ(dataView->text(), L"No data");
    EXPECT_TRUE(window->child(L"Static", L"Display:"));
    for (const ButtonState& expected : startButtons) {
        const std::optional<ProgramWindow> button = window->child(L"Button", expected.caption);
        ASSERT_TRUE(button) << testing::PrintToString(std::wstring(expected.caption));
        EXPECT_EQ(button->isEnabled(), expected.enabled) << testing::PrintToString(std::wstring(expected.caption));
    }

    closeAndExpectCleanEnd(*window);
}

// The built-in monitors' lines, in the selector's order (by product ID), as
// the program builds them: product ID, then the monitor name.
const std::vector<std::wstring> demoLines = {
    L"OKL2402 - Office 24",
    L"QLN2701 - Quillon Q27",
    L"QLN3201 - Quillon Q32U",
    L"VSK2210 - Studio 22",
};

// What a screen reader or another program gets: the selector's lines from
// the native list, its field's text, and each control's accessible name.
TEST_F(DemoWindowTest, SelectorLinesAndNamesCanBeReadFromAnotherProcess)
{
    const std::optional<ProgramWindow> window = startOnDemo();
    ASSERT_TRUE(window);
    const std::optional<ProgramWindow> selector = window->child(L"ComboBox");
    ASSERT_TRUE(selector);

    EXPECT_EQ(selector->lines(), demoLines);
    EXPECT_EQ(selector->text(), demoLines.front());
    EXPECT_EQ(selector->query(CB_SETCURSEL, 2), 2);
    EXPECT_EQ(selector->text(), demoLines[2]);

    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_EQ(selector->accessibleName(), demoLines[2]);
    for (const ButtonState& button : startButtons) {
        const std::optional<ProgramWindow> control = window->child(L"Button", button.caption);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->accessibleName(), std::wstring(button.caption));
    }
    CoUninitialize();

    closeAndExpectCleanEnd(*window);
}

// The button rows span the data view exactly, and the selector ends where
// the Close button does: what the real fonts under Wine give, not a test's.
TEST_F(DemoWindowTest, ButtonRowsSpanTheDataViewAndTheSelectorEndsAboveClose)
{
    const std::optional<ProgramWindow> window = startOnDemo();
    ASSERT_TRUE(window);
    const auto rectangleOf = [&window](const wchar_t* windowClass, const wchar_t* caption) {
        const std::optional<ProgramWindow> control =
            caption ? window->child(windowClass, caption) : window->child(windowClass);
        EXPECT_TRUE(control) << testing::PrintToString(std::wstring(caption ? caption : windowClass));
        return control ? control->rectangle() : RECT{};
    };
    const RECT dataView = rectangleOf(L"Edit", nullptr);

    EXPECT_EQ(rectangleOf(L"Button", L"Read EDID").left, dataView.left);
    EXPECT_EQ(rectangleOf(L"Button", L"Save file...").right, dataView.right);
    EXPECT_EQ(rectangleOf(L"Button", L"Load file...").left, dataView.left);
    EXPECT_EQ(rectangleOf(L"Button", L"Write DisplayID").right, dataView.right);
    EXPECT_EQ(rectangleOf(L"ComboBox", nullptr).right, rectangleOf(L"Button", L"Close").right);

    closeAndExpectCleanEnd(*window);
}

struct Closing {
    const char* name;
    std::function<bool(const ProgramWindow&)> close;
};

const Closing closings[] = {
    {"CloseButton",
     [](const ProgramWindow& window) {
         const std::optional<ProgramWindow> button = window.child(L"Button", L"Close");
         return button && button->click();
     }},
    {"Escape", [](const ProgramWindow& window) { return window.pressKey(VK_ESCAPE); }},
    {"CloseRequest", [](const ProgramWindow& window) { return window.post(WM_CLOSE); }},
};

class ClosingTest : public DemoWindowTest, public testing::WithParamInterface<Closing> {};

TEST_P(ClosingTest, EndsWithZeroAndShutsNvidiaDownBeforeAmd)
{
    const std::optional<ProgramWindow> window = startOnDemo();
    ASSERT_TRUE(window);

    EXPECT_TRUE(GetParam().close(*window));

    EXPECT_EQ(waitForExit(), 0u);
    EXPECT_THAT(shutdownCalls(), ElementsAre("nvapi: NvAPI_Unload -> 0", "adl: ADL_Main_Control_Destroy -> 0"));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClosingTest, testing::ValuesIn(closings), CaseName());

}
