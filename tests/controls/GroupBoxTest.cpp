/*
 * Checks the group box's placement and painting. The group box sets its window half a font line
 * above the frame it is given, so the caption can sit across the top border, while x, y, width,
 * height, right and bottom report the frame itself. Placement tests check this shift for several
 * font heights, after a font change, through resizeTo, and when SetWindowPos is hooked to fail.
 * The paint test captures the test window and checks the border, the inside and the caption in
 * each theme, both enabled and disabled.
 */
#include "ui/controls/GroupBox.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/PaintChecks.h"
#include "ui/support/ImportHook.h"

#include <gtest/gtest.h>

namespace {

using UI::ControlState;

// Every test starts from a group box captioned " Data " in the fixture's test window, using the
// window's default font until a test sets another.
class GroupBoxTest : public ControlsTest {
protected:
    // The group box's window in the client area of the test window.
    RECT windowRect() const
    {
        return rectOf(group);
    }

    UI::Controls::GroupBox group{window, L" Data "};
};

// The parameter is the height passed to UI::Font. The shift is computed from the font's tmHeight,
// which may differ from that height.
class GroupBoxShiftTest : public GroupBoxTest, public testing::WithParamInterface<int> {};

TEST_P(GroupBoxShiftTest, WindowReachesHalfALineAboveTheFrame)
{
    const UI::Font font(window.theme.fontFace, GetParam());
    // Integer division rounds down. For example, a tmHeight of 17 gives a half of 8, so the window
    // top is 32 while y() stays 40.
    const int half = font.metrics().tmHeight / 2;
    ASSERT_TRUE(group.setFont(font));
    ASSERT_TRUE(group.move(30, 40));
    ASSERT_TRUE(group.resize(200, 100));
    // Only the top of the window moves up; the bottom stays at 40 + 100 = 140.
    const RECT expected{30, 40 - half, 230, 140};
    const RECT placed = windowRect();
    EXPECT_TRUE(EqualRect(&placed, &expected)) << placed.top << " " << placed.bottom;
    // The accessors report the frame that was asked for, not the shifted window.
    EXPECT_EQ(group.x(), 30);
    EXPECT_EQ(group.y(), 40);
    EXPECT_EQ(group.width(), 200);
    EXPECT_EQ(group.height(), 100);
    EXPECT_EQ(group.right(), 230);
    EXPECT_EQ(group.bottom(), 140);
}

// Even and odd line heights: the half is rounded down.
INSTANTIATE_TEST_SUITE_P(FontHeights, GroupBoxShiftTest, testing::Values(16, 17, 24, 36));

struct FontChange {
    const char* name;
    int before;
    int after;
};

// The cases cover a larger font, a smaller font and an odd height whose half rounds down.
const FontChange fontChanges[] = {
    {"Taller", 16, 24},
    {"Lower", 24, 16},
    {"Odd", 16, 19},
};

class GroupBoxFontTest : public GroupBoxTest, public testing::WithParamInterface<FontChange> {};

TEST_P(GroupBoxFontTest, NewFontKeepsTheFrameInPlace)
{
    ASSERT_TRUE(group.setFont(UI::Font(window.theme.fontFace, GetParam().before)));
    ASSERT_TRUE(group.move(30, 40));
    ASSERT_TRUE(group.resize(200, 100));
    const UI::Font font(window.theme.fontFace, GetParam().after);
    EXPECT_TRUE(group.setFont(font));
    // The half line comes from the new font. The window top moves with it while the frame's y and
    // bottom stay where they were.
    const RECT expected{30, 40 - font.metrics().tmHeight / 2, 230, 140};
    const RECT placed = windowRect();
    EXPECT_TRUE(EqualRect(&placed, &expected)) << placed.top << " " << placed.bottom;
    EXPECT_EQ(group.y(), 40);
    EXPECT_EQ(group.bottom(), 140);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GroupBoxFontTest, testing::ValuesIn(fontChanges),
                         [](const testing::TestParamInfo<FontChange>& change) { return change.param.name; });

// Installed over SetWindowPos while the hook below lives, so every placement call the group box
// makes reports failure.
BOOL WINAPI refusePosition(HWND, HWND, int, int, int, int, UINT)
{
    return FALSE;
}

TEST_F(GroupBoxTest, FailedPlacementKeepsTheFrame)
{
    place(group, 30, 40, 200, 100);
    // The hook is removed when it goes out of scope at the end of the test, so all four calls
    // below meet the refusal.
    ImportHook hook("user32.dll", "SetWindowPos", reinterpret_cast<void*>(&refusePosition));
    EXPECT_FALSE(group.move(50, 60));
    EXPECT_FALSE(group.resize(70, 80));
    EXPECT_FALSE(group.resizeTo(300, 300));
    EXPECT_FALSE(group.setFont(UI::Font(window.theme.fontFace, 30)));
    // A failed call leaves the stored frame as it was before the call.
    EXPECT_EQ(group.x(), 30);
    EXPECT_EQ(group.y(), 40);
    EXPECT_EQ(group.width(), 200);
    EXPECT_EQ(group.height(), 100);
}

TEST_F(GroupBoxTest, ResizeToGoesThroughTheShiftedResize)
{
    place(group, 30, 40, 10, 10);
    ASSERT_TRUE(group.resizeTo(250, 170));
    // The window ends at right 250 and bottom 170, so resizeTo takes the right and bottom edges.
    // Its top is still shifted by the default font's half line.
    const RECT expected{30, 40 - uiFont.metrics().tmHeight / 2, 250, 170};
    const RECT placed = windowRect();
    EXPECT_TRUE(EqualRect(&placed, &expected));
}

class GroupBoxPaintTest : public GroupBoxTest, public testing::WithParamInterface<ThemeEnabledCase> {};

TEST_P(GroupBoxPaintTest, FrameRunsThroughTheCaptionAndLeavesTheInsideAlone)
{
    // The theme is set on both the window and the group box, so the window background and the
    // frame colours come from the same case.
    window.theme = GetParam().make(window.dpi);
    ASSERT_TRUE(window.setTheme(window.theme));
    ASSERT_TRUE(group.setTheme(window.theme));
    place(group, 30, 40, 200, 100);
    if (!GetParam().enabled) {
        ASSERT_TRUE(group.disable());
    }
    const ControlState state = GetParam().enabled ? ControlState::Normal : ControlState::Disabled;
    const UI::FrameStyle& frame = window.theme.groupBox;
    const UI::ColorPair& caption = GetParam().enabled ? frame.colors.normal : frame.colors.disabled;
    const auto shot = capture();
    // The frame rectangle, not the shifted window, is what the border must surround.
    const RECT framed{30, 40, 230, 140};
    // The inside shows the window's own background.
    EXPECT_TRUE(paintedBox(*shot, framed, frame.border[state], frame.borderWidth[state], window.theme.windowColor));
    // The caption starts half a line in and covers the line beneath it.
    const int half = uiFont.metrics().tmHeight / 2;
    // A 4-pixel strip where the caption starts must be all caption background. This shows the
    // caption hides the border line beneath it.
    const RECT captionCell{30 + half, 40 - half, 30 + half + 4, 40 + half};
    EXPECT_TRUE(shot->filled(captionCell, caption.back));
    // A 50-pixel strip from the same start must not be uniform, which shows caption text was
    // drawn.
    const RECT captionText{30 + half, 40 - half, 30 + half + 50, 40 + half};
    EXPECT_FALSE(shot->filled(captionText, caption.back)) << "no caption";
    // The pixel just left of the caption lies on the top border line, so the border must run up to
    // the caption.
    EXPECT_EQ(shot->pixel(30 + half - 1, 40), frame.border[state]);
}

INSTANTIATE_TEST_SUITE_P(Themes, GroupBoxPaintTest, testing::ValuesIn(themeEnabledCases),
                         [](const testing::TestParamInfo<ThemeEnabledCase>& paint) { return paint.param.name; });

TEST_F(GroupBoxTest, IsNoTabStop)
{
    // The button type bits must be BS_GROUPBOX and WS_TABSTOP must be clear, so Tab skips the
    // group box.
    EXPECT_EQ(GetWindowLongW(group.handle(), GWL_STYLE) & (WS_TABSTOP | BS_TYPEMASK), BS_GROUPBOX);
}

}
