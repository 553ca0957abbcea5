#include "BlackBoxTest.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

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
