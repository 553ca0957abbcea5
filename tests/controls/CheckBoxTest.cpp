/*
 * Drives a themed check box in a test window through keyboard, access-key, click, pointer, theme
 * and DPI changes, and checks its checked state, what its BN_CLICKED handler reads and the pixels
 * it paints. The fixture places the box with a Next button below it and records in seen each state
 * the click handler reads. square() and paintedIn() locate the painted square in a screen capture
 * and judge its border, face and mark. Parameterised suites repeat the checks over the ways a user
 * toggles, over theme and enabled cases, and over three DPIs.
 */
#include "ui/controls/CheckBox.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/PaintChecks.h"
#include "ui/DpiFunctions.h"
#include "ui/controls/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using UI::ControlState;

// Re-exports the protected hot flag so tests can wait until the pointer's arrival or departure has
// been tracked.
class OpenCheckBox : public UI::Controls::CheckBox {
public:
    using CheckBox::CheckBox;
    using CheckBox::hot;
};

class CheckBoxTest : public ControlsTest {
protected:
    CheckBoxTest()
    {
        // Three button widths leave room for the caption beside the square. Next is the control
        // Tab should reach.
        place(box, 20, 20, 3 * window.theme.buttonWidth, window.theme.controlHeight);
        place(next, 20, 60, window.theme.buttonWidth, window.theme.buttonHeight);
        // Reading isChecked inside the handler records the state after the toggle, which is what
        // the toggle tests compare seen against.
        box.setNotificationHandler(BN_CLICKED, [this] { seen.push_back(box.isChecked()); });
    }

    void focusBox()
    {
        // Focus changes arrive through the message queue, so the helper pumps until the box
        // reports it.
        box.focus();
        ASSERT_TRUE(settleUntil([this] { return box.hasFocus(); }));
    }

    // The square in the test window's client area.
    RECT square() const
    {
        const RECT whole = rectOf(box);
        const int size = box.theme().checkBoxSize;
        // The square is centred vertically in the control: with a top of 20, a bottom of 44 and a
        // size of 13, top is (64 - 13) / 2 = 25 and the square spans rows 25 to 38.
        const LONG top = (whole.top + whole.bottom - size) / 2;
        return {whole.left, top, whole.left + size, top + size};
    }

    // The square's border and face in a state, and whether it carries the mark.
    testing::AssertionResult paintedIn(ControlState state, bool marked)
    {
        const UI::BoxStyle& style = box.theme().checkBox;
        const auto shot = capture();
        const RECT area = square();
        // The border and face colours are checked first, and a failure is passed on unchanged.
        const auto painted = paintedBox(*shot, area, style.border[state], style.borderWidth[state], style.back[state]);
        if (!painted) {
            return painted;
        }
        RECT face = area;
        // Shrinking by the border width leaves only the face, where the mark would be drawn.
        InflateRect(&face, -style.borderWidth[state], -style.borderWidth[state]);
        // A face filled wholly with the back colour has no mark. For example, marked true with a
        // filled face fails with "no mark".
        if (shot->filled(face, style.back[state]) == marked) {
            return testing::AssertionFailure() << (marked ? "no mark" : "a mark") << " in the square";
        }
        return testing::AssertionSuccess();
    }

    // The ampersand makes K the access key that altAccessKey sends.
    OpenCheckBox box{window, L"&Keep a backup"};
    UI::Controls::Button next{window, L"Next"};
    // The state each BN_CLICKED handler read.
    std::vector<bool> seen;
};

// Setting the state from code must not notify, so seen stays empty even after pending messages are
// pumped.
TEST_F(CheckBoxTest, StartsClearAndSetCheckedRunsNoHandler)
{
    EXPECT_FALSE(box.isChecked());
    ASSERT_TRUE(box.setChecked(true));
    EXPECT_TRUE(box.isChecked());
    settle();
    EXPECT_TRUE(seen.empty());
}

struct ToggleCase {
    const char* name;
    // act performs one user toggle on the box. name becomes the suffix of the instantiated test's
    // name.
    std::function<void(CheckBoxTest&, UI::Controls::CheckBox&)> act;
};

class CheckBoxToggleTest : public CheckBoxTest, public testing::WithParamInterface<ToggleCase> {};

// Each way the user has toggles once per press, and the handler reads the
// new state.
TEST_P(CheckBoxToggleTest, UserTogglesAndTheHandlerReadsTheNewState)
{
    // The box needs focus first, so that keys posted to it are handled as they would be for a real
    // user.
    focusBox();
    GetParam().act(*this, box);
    pumpDialog();
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_TRUE(box.isChecked());
    // A second toggle must flip the state back and add exactly one more entry, which catches a
    // handler that runs twice or a state that does not change.
    GetParam().act(*this, box);
    pumpDialog();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

void pressSpace(CheckBoxTest&, UI::Controls::CheckBox& box)
{
    // Posted rather than sent, so both messages go through the dialog loop in pumpDialog like real
    // input. The key-up lParam carries a repeat count of 1 with the previous-state and transition
    // bits set, as a real release does.
    PostMessageW(box.handle(), WM_KEYDOWN, VK_SPACE, 1);
    PostMessageW(box.handle(), WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
}

// Only the character message is posted; the letter matches the caption's access key.
void altAccessKey(CheckBoxTest&, UI::Controls::CheckBox& box)
{
    // Alt was down: the context bit of WM_SYSCHAR.
    PostMessageW(box.handle(), WM_SYSCHAR, L'k', (LPARAM{1} << 29) | 1);
}

void click(CheckBoxTest&, UI::Controls::CheckBox& box)
{
    // Sent synchronously, so the handler has run before pumpDialog. The test still expects one
    // entry per call.
    SendMessageW(box.handle(), BM_CLICK, 0, 0);
}

const ToggleCase toggleCases[] = {
    {"Space", pressSpace},
    {"AltAndAccessKey", altAccessKey},
    {"Click", click},
};

INSTANTIATE_TEST_SUITE_P(Ways, CheckBoxToggleTest, testing::ValuesIn(toggleCases),
                         [](const testing::TestParamInfo<ToggleCase>& way) { return way.param.name; });

TEST_F(CheckBoxTest, EnterIsLeftToTheWindow)
{
    int okCommands = 0;
    // Counts the window's IDOK commands, so the test can show that Enter goes to the window and
    // does not toggle the box.
    window.commandHandlers[IDOK] = [&] { ++okCommands; };
    focusBox();
    PostMessageW(box.handle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpDialog();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(okCommands, 1);
}

TEST_F(CheckBoxTest, TabMovesOnToTheNextControl)
{
    focusBox();
    // The dialog loop must turn Tab into a focus move to the next tab stop, here the Next button.
    PostMessageW(box.handle(), WM_KEYDOWN, VK_TAB, 1);
    pumpDialog();
    EXPECT_TRUE(next.hasFocus());
}

struct PaintCase {
    const char* name;
    // make builds a whole theme for the given DPI.
    UI::Theme (*make)(int);
    bool enabled;
    bool checked;
};

// Light and dark themes are each checked clear, checked, and disabled while checked. The
// system-colour theme is checked checked, and disabled while clear.
const PaintCase paintCases[] = {
    {"LightClear", UI::lightTheme, true, false},
    {"LightChecked", UI::lightTheme, true, true},
    {"LightDisabledChecked", UI::lightTheme, false, true},
    {"DarkClear", UI::darkTheme, true, false},
    {"DarkChecked", UI::darkTheme, true, true},
    {"DarkDisabledChecked", UI::darkTheme, false, true},
    {"SystemChecked", UI::systemColorTheme, true, true},
    {"SystemDisabledClear", UI::systemColorTheme, false, false},
};

class CheckBoxPaintTest : public CheckBoxTest, public testing::WithParamInterface<PaintCase> {};

TEST_P(CheckBoxPaintTest, SquareAndMarkInTheStatesColours)
{
    window.theme = GetParam().make(window.dpi);
    // The box keeps its own copy of the theme, so it is told as well as the window.
    ASSERT_TRUE(box.setTheme(window.theme));
    box.setChecked(GetParam().checked);
    if (!GetParam().enabled) {
        box.disable();
    }
    // A disabled box is judged in the Disabled state's colours, any other box in Normal.
    EXPECT_TRUE(paintedIn(GetParam().enabled ? ControlState::Normal : ControlState::Disabled, GetParam().checked));
    // The caption is drawn beside the square, in the label's colours.
    RECT caption = rectOf(box);
    // The caption area starts one theme spacing past the square and runs to the control's right
    // edge.
    caption.left = square().right + window.theme.spacing;
    const UI::ColorPair& pair = GetParam().enabled ? window.theme.label.normal : window.theme.label.disabled;
    const auto shot = capture();
    // The background colour must be the most common one, yet the area must not be filled with it
    // alone, which shows that caption pixels were drawn.
    EXPECT_EQ(mostCommonColor(*shot, caption), pair.back);
    EXPECT_FALSE(shot->filled(caption, pair.back)) << "no caption drawn";
}

INSTANTIATE_TEST_SUITE_P(Themes, CheckBoxPaintTest, testing::ValuesIn(paintCases),
                         [](const testing::TestParamInfo<PaintCase>& paint) { return paint.param.name; });

TEST_F(CheckBoxTest, PointerAndFocusPaintTheirStates)
{
    // Walks Normal, Focused, HotFocused, Pressed and back to Focused. Each state is reached by the
    // input that should cause it.
    EXPECT_TRUE(paintedIn(ControlState::Normal, false));
    focusBox();
    EXPECT_TRUE(paintedIn(ControlState::Focused, false));
    pointAt(box);
    ASSERT_TRUE(settleUntil([this] { return box.hot; }));
    EXPECT_TRUE(paintedIn(ControlState::HotFocused, false));
    // BM_SETSTATE shows the pressed look directly, without a click, and clearing it restores the
    // hot, focused look before the pointer leaves.
    SendMessageW(box.handle(), BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(paintedIn(ControlState::Pressed, false));
    SendMessageW(box.handle(), BM_SETSTATE, FALSE, 0);
    // Moving the pointer away must clear hot, and the box returns to the plain Focused look.
    parkPointer();
    ASSERT_TRUE(settleUntil([this] { return !box.hot; }));
    EXPECT_TRUE(paintedIn(ControlState::Focused, false));
}

class CheckBoxDpiTest : public CheckBoxTest, public testing::WithParamInterface<int> {};

// The square, its border and the mark grow with the theme's DPI.
TEST_P(CheckBoxDpiTest, SquareScalesWithTheTheme)
{
    window.theme = UI::lightTheme(GetParam());
    // A new DPI changes the control height, so the box is placed again with the scaled sizes.
    ASSERT_TRUE(box.setTheme(window.theme));
    place(box, 20, 20, 3 * window.theme.buttonWidth, window.theme.controlHeight);
    box.setChecked(true);
    // The square's size comes from scaleForDpi on a fixed base, so it grows with the DPI.
    EXPECT_EQ(window.theme.checkBoxSize, UI::scaleForDpi(13, GetParam()));
    EXPECT_TRUE(paintedIn(ControlState::Normal, true));
    // The mark is thick enough to see at every DPI: two border widths.
    const auto shot = capture();
    const RECT area = square();
    const UI::BoxStyle& style = window.theme.checkBox;
    int thickest = 0;
    // For each column, counts the longest vertical run of pixels in the Normal text colour. The
    // longest run over all columns stands for the mark's thickness. With a border width of 2, some
    // column must hold 4 mark pixels in a row.
    for (LONG x = area.left; x < area.right; ++x) {
        int run = 0;
        for (LONG y = area.top; y < area.bottom; ++y) {
            run = shot->pixel(x, y) == style.text[ControlState::Normal] ? run + 1 : 0;
            thickest = std::max(thickest, run);
        }
    }
    EXPECT_GE(thickest, 2 * style.borderWidth[ControlState::Normal]);
}

// Instances are named from the DPI, for example "144dpi".
INSTANTIATE_TEST_SUITE_P(Dpi, CheckBoxDpiTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param) + "dpi"; });

}
