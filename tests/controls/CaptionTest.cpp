/*
 * Checks, for each control that paints its own caption, that a caption set after the control is on
 * screen matches what a full repaint draws. Each case's make function builds its control on the
 * test window. The test then compares the shown and the repainted captures pixel by pixel over the
 * control's rectangle.
 */
#include "controls/support/ControlsTest.h"
#include "ui/controls/Button.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The controls that paint their stored caption.
struct CaptionCase {
    const char* name;
    // Builds the case's control on the given window with a short first caption.
    std::unique_ptr<UI::Control> (*make)(const UI::Window&);
};

std::unique_ptr<UI::Control> button(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::Button>(parent, L"Read");
}

std::unique_ptr<UI::Control> label(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::Label>(parent, L"Read");
}

std::unique_ptr<UI::Control> group(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::GroupBox>(parent, L" Read ");
}

const CaptionCase captionCases[] = {
    {"Button", button},
    {"Label", label},
    {"GroupBox", group},
};

class CaptionTest : public ControlsTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, NewCaptionIsShownWithoutAFullRepaint)
{
    const auto control = GetParam().make(window);
    // Twice the button size leaves room for the longer caption.
    place(*control, 20, 20, 2 * window.theme.buttonWidth, 2 * window.theme.buttonHeight);
    settle();
    ASSERT_TRUE(control->setText(L"Write DisplayID"));
    EXPECT_EQ(control->text(), L"Write DisplayID");
    settle();
    // The screen as it stands after setText is compared with a fresh repaint, so any leftover
    // pixel of the old caption shows as a difference at its x,y.
    const auto shown = captureAsShown();
    const auto repainted = capture();
    const RECT area = rectOf(*control);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            ASSERT_EQ(shown->pixel(x, y), repainted->pixel(x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, CaptionTest, testing::ValuesIn(captionCases),
                         [](const testing::TestParamInfo<CaptionCase>& caption) { return caption.param.name; });

}
