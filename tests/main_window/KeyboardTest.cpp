/*
 * Checks the main window's keyboard handling by posting key messages to whichever control has the
 * focus and then running the message loop. Each test opens the window over one fake monitor with a
 * known EDID and puts the focus on a control through focus(), which settles and asserts that the
 * focus really moved there. A test then presses keys and compares where the focus went, what the
 * window did, or the value the loop returned. Enter and Escape are each tried on the selector and
 * on the data view through a bool parameter.
 */
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

namespace {

class KeyboardTest : public MainWindowTest {
protected:
    KeyboardTest()
    {
        addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
        open();
    }

    // A key pressed and released where the focus is, as the keyboard sends it.
    static void press(WPARAM key)
    {
        const HWND target = GetFocus();
        // An lParam of 1 is a repeat count of one with the key previously up.
        PostMessageW(target, WM_KEYDOWN, key, 1);
        // Repeat count 1 with bits 30 and 31 set, the previous-state and transition flags that a
        // real key release carries.
        PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }

    void focus(UI::Control& control)
    {
        control.focus();
        settle();
        ASSERT_EQ(GetFocus(), control.handle());
    }
};

TEST_F(KeyboardTest, TabVisitsTheSelectorTheEnabledButtonsAndTheDataViewInCreationOrder)
{
    focus(window->displaySelector);
    // The last entry is the selector again, so the eighth Tab must wrap around to the start; the
    // save and write buttons are absent because they stay disabled while no data is held.
    const std::vector<HWND> expected = {window->readEdidButton.handle(), window->readDisplayIdButton.handle(),
                                        window->dataView.handle(),       window->loadFileButton.handle(),
                                        window->detailsButton.handle(),  window->restoreButton.handle(),
                                        window->closeButton.handle(),    window->displaySelector.handle()};
    std::vector<HWND> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        press(VK_TAB);
        // Posted keys only act once the loop dispatches them, so the focus is read after the loop
        // runs.
        runLoop();
        visited.push_back(GetFocus());
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(KeyboardTest, TabReachesTheDataButtonsOnceTheyAreEnabled)
{
    // Once enabled, the save button comes right after the DisplayID button in the Tab order.
    window->saveFileButton.enable();
    focus(window->readDisplayIdButton);
    press(VK_TAB);
    runLoop();
    EXPECT_EQ(GetFocus(), window->saveFileButton.handle());
}

class EnterTest : public KeyboardTest, public testing::WithParamInterface<bool> {};

TEST_P(EnterTest, DoesNothingOnTheSelectorOrTheDataView)
{
    UI::Control& control = GetParam() ? static_cast<UI::Control&>(window->dataView) : window->displaySelector;
    focus(control);
    press(VK_RETURN);
    // The 4242 coming back unchanged shows that Enter neither ended the loop nor set an exit code.
    EXPECT_EQ(runLoop(4242), 4242);
    EXPECT_FALSE(window->closed);
    EXPECT_EQ(GetFocus(), control.handle());
    EXPECT_EQ(window->dataView.text(), L"No data");
    // Index 0 is still selected, so Enter changed nothing in the combo box either.
    EXPECT_EQ(SendMessageW(window->displaySelector.handle(), CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Focus, EnterTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "DataView" : "Selector"; });

class EscapeTest : public KeyboardTest, public testing::WithParamInterface<bool> {};

TEST_P(EscapeTest, ClosesTheWindowWithExitCode0)
{
    focus(GetParam() ? static_cast<UI::Control&>(window->dataView) : window->displaySelector);
    press(VK_ESCAPE);
    // Escape ends the loop with 0 in place of the 4242 that would come back if nothing had ended
    // it.
    EXPECT_EQ(runLoop(4242), 0);
    EXPECT_TRUE(window->closed);
    // Closing only sets the flag: the loop's owner destroys the window.
    EXPECT_TRUE(IsWindow(window->hwnd));
}

INSTANTIATE_TEST_SUITE_P(Focus, EscapeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "DataView" : "Selector"; });

}
