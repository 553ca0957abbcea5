/*
 * Tests the themed push button on the test window: which keys and mouse presses click it, how it
 * paints when hot, focused, pressed and disabled, when it asks for a leave notification, whether
 * it draws the focus rectangle and the caption, and what the window answers a button colour query.
 * ButtonTest places the button and a second one, counts BN_CLICKED notifications in clicks and
 * IDOK commands in okCommands. Its helpers compare a capture of the window with the theme's box
 * style for a state. Parameterised suites run the same steps over keys, press counts, focus,
 * disabled states and focus cue settings.
 */
#include "ui/controls/Button.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/NativeWatch.h"
#include "controls/support/PaintChecks.h"
#include "ui/support/ImportHook.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using UI::ControlState;

// Lets the tests read and set the button's hot flag, and ask through nativeSaw which messages
// reached the native button.
class WatchedButton : public NativeWatch<UI::Controls::Button> {
public:
    using Button::hot;
    using NativeWatch::NativeWatch;
};

class ButtonTest : public ControlsTest {
protected:
    ButtonTest()
    {
        place(button, 20, 20, window.theme.buttonWidth, window.theme.buttonHeight);
        place(next, 20, 60, window.theme.buttonWidth, window.theme.buttonHeight);
        // Each click notification counts once, so a key or press that clicked twice shows as 2.
        button.setNotificationHandler(BN_CLICKED, [this] { ++clicks; });
        window.commandHandlers[IDOK] = [this] { ++okCommands; };
    }

    // Moves the focus to the button and fails the test unless the focus arrives there.
    void focusButton()
    {
        button.focus();
        ASSERT_TRUE(settleUntil([this] { return button.hasFocus(); }));
    }

    // The button's border, border width and face in a state, as painted now.
    testing::AssertionResult paintedIn(ControlState state)
    {
        const UI::BoxStyle& box = window.theme.button;
        // Checks the captured window at the button's rectangle against the theme's border colour,
        // border width and face colour for state.
        return paintedBox(*capture(), rectOf(button), box.border[state], box.borderWidth[state], box.back[state]);
    }

    bool focusRectShown()
    {
        // The focus line is checked against the face colour of the focused state that matches the
        // current hot flag, since that colour is what lies behind the line.
        const ControlState state = button.hot ? ControlState::HotFocused : ControlState::Focused;
        const UI::BoxStyle& box = window.theme.button;
        return focusLineDrawn(*capture(), rectOf(button), box.focusInset, box.back[state]);
    }

    WatchedButton button{window, L"Button"};
    UI::Controls::Button next{window, L"Next"};
    int clicks = 0;
    int okCommands = 0;
};

// nativeSeesKey says whether WM_KEYDOWN for the key reaches the native button.
struct KeyCase {
    const char* name;
    WPARAM key;
    bool nativeSeesKey;
};

// Enter is the button's own; Space stays the native button's, which clicks
// when the key is released.
const KeyCase keyCases[] = {
    {"Enter", VK_RETURN, false},
    {"Space", VK_SPACE, true},
};

class ButtonKeyTest : public ButtonTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonKeyTest, KeyClicksTheFocusedButtonOnce)
{
    focusButton();
    const WPARAM key = GetParam().key;
    // Posted, not sent, so that the key reaches the button through the message loop pumpDialog
    // runs, as typed keys do.
    PostMessageW(button.handle(), WM_KEYDOWN, key, 1);
    // Repeat count 1, key down before, being released.
    PostMessageW(button.handle(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    pumpDialog();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(okCommands, 0) << "the dialog-message check turned the key into IDOK";
    EXPECT_EQ(button.nativeSaw(WM_KEYDOWN, key), GetParam().nativeSeesKey);
    EXPECT_TRUE(button.hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeyTest, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& key) { return key.param.name; });

TEST_F(ButtonTest, EnterOutsideAButtonStaysTheWindowsCommand)
{
    // The button asks for Enter only while it has the focus.
    UI::Control field(window, L"EDIT", L"", WS_TABSTOP);
    field.focus();
    ASSERT_TRUE(settleUntil([&] { return field.hasFocus(); }));
    // Enter on the edit field must reach the window as IDOK and must not click the button.
    PostMessageW(field.handle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpDialog();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(okCommands, 1);
}

// Queues the given number of left presses, each a down and an up, in one SendInput call, so they
// follow each other quickly at the current pointer position; 3 presses make 6 inputs.
void pressLeftButton(int times)
{
    std::vector<INPUT> inputs;
    for (int i = 0; i < times; ++i) {
        for (const DWORD flag : std::initializer_list<DWORD>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class ButtonClickTest : public ButtonTest, public testing::WithParamInterface<int> {};

TEST_P(ButtonClickTest, EveryQuickPressIsAClick)
{
    const int presses = GetParam();
    int doubleClicks = 0;
    // Counts the double-click messages that reach the button.
    button.setMessageObserver(WM_LBUTTONDBLCLK, [&](WPARAM, LPARAM, UINT) -> LRESULT {
        ++doubleClicks;
        return 0;
    });
    pointAt(button);
    settle();
    pressLeftButton(presses);
    // Waits for the expected clicks, then settles once more so that an extra click would still be
    // counted.
    settleUntil([&] { return clicks >= presses; });
    settle();
    EXPECT_EQ(clicks, presses);
    // The system makes the second press of a quick pair a double-click.
    EXPECT_EQ(doubleClicks, presses / 2);
    EXPECT_FALSE(button.nativeSaw(WM_LBUTTONDBLCLK, MK_LBUTTON));
}

INSTANTIATE_TEST_SUITE_P(Presses, ButtonClickTest, testing::Values(1, 2, 3));

// over is the state painted while the pointer is on the button; left is the state after the
// pointer leaves.
struct HoverCase {
    const char* name;
    bool focused;
    ControlState over;
    ControlState left;
};

const HoverCase hoverCases[] = {
    {"Unfocused", false, ControlState::Hot, ControlState::Normal},
    {"Focused", true, ControlState::HotFocused, ControlState::Focused},
};

class ButtonHoverTest : public ButtonTest, public testing::WithParamInterface<HoverCase> {};

TEST_P(ButtonHoverTest, PointerOverTheButtonPaintsItHot)
{
    if (GetParam().focused) {
        focusButton();
    }
    EXPECT_TRUE(paintedIn(GetParam().left));
    pointAt(button);
    ASSERT_TRUE(settleUntil([this] { return button.hot; }));
    EXPECT_TRUE(paintedIn(GetParam().over));
    // The focus line stays as long as the button has the focus, whether it is hot or not.
    EXPECT_EQ(focusRectShown(), GetParam().focused);
    parkPointer();
    ASSERT_TRUE(settleUntil([this] { return !button.hot; }));
    EXPECT_TRUE(paintedIn(GetParam().left));
    EXPECT_EQ(focusRectShown(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(Focus, ButtonHoverTest, testing::ValuesIn(hoverCases),
                         [](const testing::TestParamInfo<HoverCase>& hover) { return hover.param.name; });

// Calls that reached the hooked TrackMouseEvent; the test that uses it resets it first.
int trackingRequests = 0;
decltype(&TrackMouseEvent) realTrackMouseEvent = nullptr;

// Stands in for the button's imported TrackMouseEvent: it counts the call and forwards it to the
// real function, which the test stores right after installing the hook and before pumping any
// message.
BOOL WINAPI countTracking(TRACKMOUSEEVENT* tracking)
{
    ++trackingRequests;
    return realTrackMouseEvent(tracking);
}

TEST_F(ButtonTest, OnlyTheFirstMoveAfterEnteringAsksForTheLeaveMessage)
{
    trackingRequests = 0;
    ImportHook hook("user32.dll", "TrackMouseEvent", reinterpret_cast<void*>(&countTracking));
    realTrackMouseEvent = hook.original<decltype(&TrackMouseEvent)>();
    pointAt(button);
    ASSERT_TRUE(settleUntil([this] { return button.hot; }));
    for (int i = 0; i < 3; ++i) {
        // Moves inside the button while it is already hot must not ask again, so the count stays
        // 1; only entering again after leaving raises it to 2.
        SendMessageW(button.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2 + i, 2));
    }
    EXPECT_EQ(trackingRequests, 1);
    parkPointer();
    ASSERT_TRUE(settleUntil([this] { return !button.hot; }));
    pointAt(button);
    ASSERT_TRUE(settleUntil([this] { return button.hot; }));
    EXPECT_EQ(trackingRequests, 2);
}

struct DisabledCase {
    const char* name;
    bool hot;
    bool pressed;
};

const DisabledCase disabledCases[] = {
    {"Idle", false, false},
    {"Hot", true, false},
    {"Pressed", false, true},
    {"HotAndPressed", true, true},
};

class ButtonDisabledTest : public ButtonTest, public testing::WithParamInterface<DisabledCase> {};

TEST_P(ButtonDisabledTest, DisabledButtonIsPaintedDisabled)
{
    // Sets the hot flag directly, without moving the pointer.
    button.hot = GetParam().hot;
    SendMessageW(button.handle(), BM_SETSTATE, GetParam().pressed, 0);
    ASSERT_TRUE(button.disable());
    // Disabling must keep the pushed state, so for the pressed cases the disabled paint is checked
    // with that state still set.
    ASSERT_EQ((SendMessageW(button.handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0, GetParam().pressed);
    EXPECT_TRUE(paintedIn(ControlState::Disabled));
    ASSERT_TRUE(button.enable());
    // After enabling, pressed wins over hot: HotAndPressed paints Pressed, Hot paints Hot and Idle
    // paints Normal.
    EXPECT_TRUE(paintedIn(GetParam().pressed ? ControlState::Pressed
                                             : (GetParam().hot ? ControlState::Hot : ControlState::Normal)));
}

INSTANTIATE_TEST_SUITE_P(States, ButtonDisabledTest, testing::ValuesIn(disabledCases),
                         [](const testing::TestParamInfo<DisabledCase>& state) { return state.param.name; });

class ButtonFocusCueTest : public ButtonTest, public testing::WithParamInterface<bool> {};

TEST_P(ButtonFocusCueTest, FocusRectangleFollowsTheFocusCues)
{
    const bool hidden = GetParam();
    focusButton();
    // Answered the way the system answers for the UI state in question;
    // Wine keeps no such state.
    button.setMessageHandler(WM_QUERYUISTATE,
                             [hidden](WPARAM, LPARAM, UINT) -> LRESULT { return hidden ? UISF_HIDEFOCUS : 0; });
    // showsFocusCues must follow the handler's answer, while the face stays the Focused one either
    // way.
    ASSERT_EQ(button.showsFocusCues(), !hidden);
    EXPECT_TRUE(paintedIn(ControlState::Focused));
    EXPECT_EQ(focusRectShown(), !hidden);
}

INSTANTIATE_TEST_SUITE_P(Cues, ButtonFocusCueTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& hidden) { return hidden.param ? "Hidden" : "Shown"; });

TEST_F(ButtonTest, CaptionIsTheStoredText)
{
    ASSERT_TRUE(button.setText(L"Read EDID"));
    const UI::BoxStyle& box = window.theme.button;
    RECT face = rectOf(button);
    // Shrinks the rectangle by focusInset + 1 on each side to keep clear of the focus line; with
    // an inset of 3, that is 4 pixels.
    InflateRect(&face, -box.focusInset - 1, -box.focusInset - 1);
    // A caption shows as pixels that differ from the face colour; with empty text the face is one
    // uniform colour.
    EXPECT_FALSE(capture()->filled(face, box.back[ControlState::Normal])) << "no caption drawn";
    ASSERT_TRUE(button.setText(L""));
    EXPECT_TRUE(capture()->filled(face, box.back[ControlState::Normal]));
}

TEST_F(ButtonTest, ColourQueryAnswersTheWindowColour)
{
    window.theme = UI::darkTheme(window.dpi);
    ASSERT_TRUE(button.setTheme(window.theme));
    DibCanvas canvas(4, 4, 0);
    // Sent to the window with the button as the control and a scratch DC, as a button asks for its
    // background.
    const LRESULT brush = SendMessageW(window.hwnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(canvas.dc()),
                                       reinterpret_cast<LPARAM>(button.handle()));
    // The answer must be the stock DC brush, with its colour set on that DC to the theme's window
    // colour.
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(GetDCBrushColor(canvas.dc()), window.theme.windowColor);
}

}
