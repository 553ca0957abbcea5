/*
 * Checks that the window answers each WM_CTLCOLOR query for a themed child by setting the DC's
 * text colour, background colour and DC brush colour to the control's colour pair, and by
 * returning the stock DC brush. Each case pairs a factory for the control, the query message, the
 * enabled state and a function that picks the expected pair out of the theme. The single
 * parameterised test builds the control under the dark theme, disables it when the case asks,
 * sends the query with a small in-memory DC and reads the three colours back.
 */
#include "controls/support/ControlsTest.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/TextBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ColorQueryCase {
    const char* name;
    std::unique_ptr<UI::Control> (*make)(const UI::Window&);
    UINT message;
    bool enabled;
    // A function and not a fixed pair, because the pair lives inside the theme that is built while
    // the test runs.
    const UI::ColorPair& (*expected)(const UI::Theme&, bool enabled);
};

const UI::ColorPair& labelColors(const UI::Theme& theme, bool enabled)
{
    return enabled ? theme.label.normal : theme.label.disabled;
}

const UI::ColorPair& groupColors(const UI::Theme& theme, bool enabled)
{
    return enabled ? theme.groupBox.colors.normal : theme.groupBox.colors.disabled;
}

const UI::ColorPair& textBoxColors(const UI::Theme& theme, bool enabled)
{
    return enabled ? theme.textBox.colors.normal : theme.textBox.colors.disabled;
}

// The open list is always asked for its normal colours.
const UI::ColorPair& listColors(const UI::Theme& theme, bool)
{
    return theme.comboList.items.normal;
}

std::unique_ptr<UI::Control> label(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::Label>(parent, L"Display:");
}

std::unique_ptr<UI::Control> group(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::GroupBox>(parent, L" Data ");
}

std::unique_ptr<UI::Control> textBox(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::TextBox>(parent, L"", WS_TABSTOP | ES_AUTOHSCROLL);
}

std::unique_ptr<UI::Control> comboBox(const UI::Window& parent)
{
    return std::make_unique<UI::Controls::ComboBox>(parent);
}

// Each control is queried enabled and disabled. The text box is also asked with the static
// message, and the combo box with the list box message.
const ColorQueryCase colorQueryCases[] = {
    {"Label", label, WM_CTLCOLORSTATIC, true, labelColors},
    {"LabelDisabled", label, WM_CTLCOLORSTATIC, false, labelColors},
    {"GroupBox", group, WM_CTLCOLORSTATIC, true, groupColors},
    {"GroupBoxDisabled", group, WM_CTLCOLORSTATIC, false, groupColors},
    {"TextBox", textBox, WM_CTLCOLOREDIT, true, textBoxColors},
    {"TextBoxDisabled", textBox, WM_CTLCOLOREDIT, false, textBoxColors},
    // A read-only or disabled edit asks with the static control's message.
    {"ReadOnlyTextBox", textBox, WM_CTLCOLORSTATIC, true, textBoxColors},
    {"ReadOnlyTextBoxDisabled", textBox, WM_CTLCOLORSTATIC, false, textBoxColors},
    {"ComboBoxList", comboBox, WM_CTLCOLORLISTBOX, true, listColors},
    {"ComboBoxListDisabled", comboBox, WM_CTLCOLORLISTBOX, false, listColors},
};

class ColorQueryTest : public ControlsTest, public testing::WithParamInterface<ColorQueryCase> {};

TEST_P(ColorQueryTest, ColourQueryLeavesThePairSetOnTheDC)
{
    const ColorQueryCase& query = GetParam();
    window.theme = UI::darkTheme(window.dpi);
    const auto control = query.make(window);
    ASSERT_TRUE(control->setTheme(window.theme));
    if (!query.enabled) {
        ASSERT_TRUE(control->disable());
    }
    const UI::ColorPair& pair = query.expected(window.theme, query.enabled);
    // The canvas's pixels are never read; it only supplies a DC whose state can be inspected.
    DibCanvas canvas(4, 4, 0);
    // The query goes to the parent window with the asking control's handle in lParam, which tells
    // the window whose colours to set.
    const LRESULT brush = SendMessageW(window.hwnd, query.message, reinterpret_cast<WPARAM>(canvas.dc()),
                                       reinterpret_cast<LPARAM>(control->handle()));
    // Returning the stock DC brush means the fill colour comes from the DC's brush colour, so that
    // colour must also be the pair's background.
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(GetTextColor(canvas.dc()), pair.text);
    EXPECT_EQ(GetBkColor(canvas.dc()), pair.back);
    EXPECT_EQ(GetDCBrushColor(canvas.dc()), pair.back);
}

INSTANTIATE_TEST_SUITE_P(Controls, ColorQueryTest, testing::ValuesIn(colorQueryCases),
                         [](const testing::TestParamInfo<ColorQueryCase>& query) { return query.param.name; });

}
