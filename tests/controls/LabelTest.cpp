/*
 * Checks the owner-drawn label. It paints its background and text in the colour pair for the theme
 * and enabled state, keeping the text at the left and centred vertically. It reports a failed
 * GetDC during WM_DRAWITEM through the pending-failure mechanism, and it has the style of an
 * owner-drawn static that is not a tab stop.
 */
#include "ui/controls/Label.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/PaintChecks.h"
#include "ui/PendingFailure.h"
#include "ui/support/ImportHook.h"
#include "ui/support/Raised.h"

#include <gtest/gtest.h>

namespace {

class LabelTest : public ControlsTest {
protected:
    UI::Controls::Label label{window, L"Display:"};
};

class LabelPaintTest : public LabelTest, public testing::WithParamInterface<ThemeEnabledCase> {};

TEST_P(LabelPaintTest, TextIsPaintedInThePairOfItsState)
{
    window.theme = GetParam().make(window.dpi);
    ASSERT_TRUE(window.setTheme(window.theme));
    ASSERT_TRUE(label.setTheme(window.theme));
    place(label, 30, 40, 120, window.theme.controlHeight);
    if (!GetParam().enabled) {
        ASSERT_TRUE(label.disable());
    }
    const UI::ColorPair& pair = GetParam().enabled ? window.theme.label.normal : window.theme.label.disabled;
    const auto shot = capture();
    const RECT area = rectOf(label);
    // Most of the label's area is background, so its most common colour must be the pair's
    // background.
    EXPECT_EQ(mostCommonColor(*shot, area), pair.back);
    // Text at the left, centred vertically: the right end and the top and
    // bottom rows stay empty.
    EXPECT_FALSE(shot->filled(area, pair.back)) << "no text";
    // The short caption leaves the last 30 pixels at the right free of text.
    EXPECT_TRUE(shot->filled({area.right - 30, area.top, area.right, area.bottom}, pair.back));
    EXPECT_TRUE(shot->filled({area.left, area.top, area.right, area.top + 2}, pair.back));
    EXPECT_TRUE(shot->filled({area.left, area.bottom - 2, area.right, area.bottom}, pair.back));
    // The darkest pixel of a dark text, or the lightest of a light one, is the text colour.
    bool textColorFound = false;
    for (int y = area.top; y < area.bottom && !textColorFound; ++y) {
        for (int x = area.left; x < area.right && !textColorFound; ++x) {
            // An exact match is required, so anti-aliased edge pixels alone do not count as the
            // text colour.
            textColorFound = shot->pixel(x, y) == pair.text;
        }
    }
    EXPECT_TRUE(textColorFound);
}

INSTANTIATE_TEST_SUITE_P(Themes, LabelPaintTest, testing::ValuesIn(themeEnabledCases),
                         [](const testing::TestParamInfo<ThemeEnabledCase>& paint) { return paint.param.name; });

HDC WINAPI refuseDC(HWND)
{
    return nullptr;
}

TEST_F(LabelTest, PaintingWithoutADeviceContextRaises)
{
    place(label, 30, 40, 120, window.theme.controlHeight);
    // The canvas gives WM_DRAWITEM a valid hDC. Only the label's own GetDC call is made to fail.
    DibCanvas canvas(4, 4, 0);
    DRAWITEMSTRUCT request{};
    request.CtlType = ODT_STATIC;
    request.hwndItem = label.handle();
    request.hDC = canvas.dc();
    {
        ImportHook hook("user32.dll", "GetDC", reinterpret_cast<void*>(&refuseDC));
        // WM_DRAWITEM goes to the parent window, which passes it on to the label's drawing code.
        SendMessageW(window.hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&request));
    }
    // The failure is not reported during SendMessageW. It must come out afterwards through
    // UI::raisePendingFailure, with the text "GetDC failed.".
    EXPECT_EQ(raisedBy(UI::raisePendingFailure), L"GetDC failed.");
}

TEST_F(LabelTest, IsAnOwnerDrawnStaticThatIsNoTabStop)
{
    // The static type bits must be SS_OWNERDRAW and WS_TABSTOP must be clear.
    EXPECT_EQ(GetWindowLongW(label.handle(), GWL_STYLE) & (WS_TABSTOP | SS_TYPEMASK), SS_OWNERDRAW);
}

}
