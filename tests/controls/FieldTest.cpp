/*
 * Checks UI::Controls::Field, a text box with a reason label beside it. The tests cover its value,
 * which changes run the box's EN_CHANGE handler, how a refusal shows and clears the reason, that
 * Tab skips the reason, and how the field takes its theme and its DPI-driven size. Each test
 * starts from a field placed at (20, 20) with a Next button below it in the shared test window.
 * Tests that change window.theme call placeField again so the field takes the new theme.
 */
#include "ui/controls/Field.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/PaintChecks.h"
#include "ui/controls/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FieldTest : public ControlsTest {
protected:
    // Next is created after the field, which makes it the control Tab reaches from the box.
    FieldTest()
    {
        placeField();
        place(next, 20, 80, window.theme.buttonWidth, window.theme.buttonHeight);
    }

    // Gives the field the window's current theme and the shared font before placing it. Callers
    // that change window.theme rerun this to apply the change. The third argument of place becomes
    // the box's width, as FieldDpiTest checks.
    void placeField()
    {
        field.setTheme(window.theme);
        ASSERT_TRUE(field.setFont(uiFont));
        // Inside the test window's client area at every DPI the runner uses.
        ASSERT_TRUE(field.place(20, 20, window.theme.buttonWidth, 2 * window.theme.buttonWidth));
    }

    UI::Controls::Field field{window};
    UI::Controls::Button next{window, L"Next"};
};

TEST_F(FieldTest, ValueIsWhatTheBoxHolds)
{
    ASSERT_TRUE(field.setValue(L"DEL4128"));
    EXPECT_EQ(field.value(), L"DEL4128");
    // Puts the caret after the seventh character, the end of the value, so the typed '9' is
    // appended and DEL4128 becomes DEL41289.
    SendMessageW(field.box.handle(), EM_SETSEL, 7, 7);
    SendMessageW(field.box.handle(), WM_CHAR, L'9', 1);
    EXPECT_EQ(field.value(), L"DEL41289");
}

TEST_F(FieldTest, OnlyTheUsersChangesRunTheChangeHandler)
{
    int changes = 0;
    // setValue must not count as a change, while one typed character counts exactly once.
    field.box.setNotificationHandler(EN_CHANGE, [&] { ++changes; });
    field.setValue(L"DEL4128");
    EXPECT_EQ(changes, 0);
    SendMessageW(field.box.handle(), WM_CHAR, L'x', 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(FieldTest, RefusalShowsTheReasonInWordsBesideTheBox)
{
    EXPECT_FALSE(field.isRefused());
    const RECT reason = rectOf(field.reason);
    const UI::ColorPair& colors = window.theme.reason.normal;
    // Before any refusal, the reason's rectangle is plain background with no text drawn.
    EXPECT_TRUE(capture()->filled(reason, colors.back)) << "a reason shown before any refusal";
    ASSERT_TRUE(field.refuse(L"Three letters and four digits."));
    EXPECT_TRUE(field.isRefused());
    EXPECT_EQ(field.reason.text(), L"Three letters and four digits.");
    const auto shot = capture();
    // After a refusal, the background still covers most of the rectangle, and the words show as at
    // least one pixel in the text colour.
    EXPECT_EQ(mostCommonColor(*shot, reason), colors.back);
    bool reasonColour = false;
    for (LONG y = reason.top; y < reason.bottom && !reasonColour; ++y) {
        for (LONG x = reason.left; x < reason.right && !reasonColour; ++x) {
            reasonColour = shot->pixel(x, y) == colors.text;
        }
    }
    EXPECT_TRUE(reasonColour) << "the reason is not drawn in the reason colour";
    // accept removes the reason, and its rectangle is empty background again.
    ASSERT_TRUE(field.accept());
    EXPECT_FALSE(field.isRefused());
    EXPECT_TRUE(capture()->filled(reason, colors.back));
}

TEST_F(FieldTest, TabLeavesTheBoxForTheNextControlPastTheReason)
{
    field.refuse(L"Too long.");
    field.box.focus();
    // Waits for the focus to arrive before posting Tab, so the key goes to the box.
    ASSERT_TRUE(settleUntil([this] { return field.box.hasFocus(); }));
    PostMessageW(field.box.handle(), WM_KEYDOWN, VK_TAB, 1);
    // pumpDialog is expected to route Tab through dialog navigation, which skips the reason and
    // lands on Next.
    pumpDialog();
    EXPECT_TRUE(next.hasFocus());
}

class FieldThemeTest : public FieldTest, public testing::WithParamInterface<ThemeCase> {};

TEST_P(FieldThemeTest, BoxAndReasonTakeTheTheme)
{
    // Replaces the theme with the case's theme at the window's DPI, then reapplies it.
    window.theme = GetParam().make(window.dpi);
    placeField();
    field.refuse(L"Not a number.");
    const auto shot = capture();
    const UI::FrameStyle& frame = window.theme.textBox;
    EXPECT_TRUE(paintedBox(*shot, rectOf(field.box), frame.border[UI::ControlState::Normal],
                           frame.borderWidth[UI::ControlState::Normal], frame.colors.normal.back));
    EXPECT_EQ(mostCommonColor(*shot, rectOf(field.reason)), window.theme.reason.normal.back);
}

INSTANTIATE_TEST_SUITE_P(Themes, FieldThemeTest, testing::ValuesIn(themeCases),
                         [](const testing::TestParamInfo<ThemeCase>& theme) { return theme.param.name; });

class FieldDpiTest : public FieldTest, public testing::WithParamInterface<int> {};

TEST_P(FieldDpiTest, PlacedOneControlHighWithTheReasonSpacingAfterTheBox)
{
    window.theme = UI::lightTheme(GetParam());
    placeField();
    const UI::Theme& theme = window.theme;
    // The box and the reason share one line: the same top and the same control height, with one
    // spacing between the box's right edge and the reason's left edge.
    EXPECT_EQ(field.box.height(), theme.controlHeight);
    EXPECT_EQ(field.reason.height(), theme.controlHeight);
    EXPECT_EQ(field.reason.x() - field.box.right(), theme.spacing);
    EXPECT_EQ(field.reason.y(), field.box.y());
    EXPECT_EQ(field.box.width(), theme.buttonWidth);
    // Checks the on-screen window rectangle too, not just the height the control reports.
    EXPECT_EQ(rectOf(field.box).bottom - rectOf(field.box).top, theme.controlHeight);
}

INSTANTIATE_TEST_SUITE_P(Dpi, FieldDpiTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param) + "dpi"; });

}
