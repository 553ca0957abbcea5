#include "ui/Theme.h"
#include "ui/DarkMode.h"
#include "ui/DpiFunctions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using UI::ControlState;
using Six = std::array<COLORREF, 6>;

COLORREF hex(std::uint32_t rrggbb)
{
    return RGB(rrggbb >> 16, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

Six hexes(std::array<std::uint32_t, 6> values)
{
    Six colors{};
    for (std::size_t i = 0; i < 6; ++i) {
        colors[i] = hex(values[i]);
    }
    return colors;
}

Six colorsOf(const UI::PerState<COLORREF>& states)
{
    return states.values;
}

// normal, selected and disabled, each as text then back.
Six colorsOf(const UI::ItemColors& items)
{
    return {items.normal.text,   items.normal.back,   items.selected.text,
            items.selected.back, items.disabled.text, items.disabled.back};
}

struct Metrics {
    int dpi;
    int fontHeight;
    int margin;
    int spacingAndPadding;
    int controlAndButtonHeight;
    int gap;
    int buttonWidth;
    int unit;
};

class ThemeMetrics : public testing::TestWithParam<Metrics> {};

TEST_P(ThemeMetrics, AreScaledAlikeInEveryVariant)
{
    const Metrics& m = GetParam();
    for (const auto& make : {UI::lightTheme, UI::darkTheme, UI::systemColorTheme}) {
        const UI::Theme theme = make(m.dpi);
        EXPECT_EQ(theme.fontFace, L"Tahoma");
        EXPECT_EQ(theme.fontHeight, m.fontHeight);
        EXPECT_EQ(theme.margin, m.margin);
        EXPECT_EQ(theme.spacing, m.spacingAndPadding);
        EXPECT_EQ(theme.padding, m.spacingAndPadding);
        EXPECT_EQ(theme.controlHeight, m.controlAndButtonHeight);
        EXPECT_EQ(theme.buttonHeight, m.controlAndButtonHeight);
        EXPECT_EQ(theme.gap, m.gap);
        EXPECT_EQ(theme.buttonWidth, m.buttonWidth);
        EXPECT_EQ(theme.button.focusInset, 2 * m.unit);
        EXPECT_EQ(theme.comboBox.focusInset, m.spacingAndPadding - 1);
        EXPECT_EQ(theme.comboList.focusInset, 0);
        EXPECT_TRUE(theme.button.focusRect && theme.comboBox.focusRect && theme.comboList.focusRect);
        EXPECT_EQ(theme.comboArrowWidth, UI::dpiFunctions().systemMetric(SM_CXVSCROLL, m.dpi));
        for (std::size_t state = 0; state < UI::controlStateCount; ++state) {
            EXPECT_EQ(theme.comboBox.borderWidth.values[state], m.unit);
            EXPECT_EQ(theme.groupBox.borderWidth.values[state], m.unit);
            EXPECT_EQ(theme.textBox.borderWidth.values[state], m.unit);
        }
    }
}

TEST_P(ThemeMetrics, OnlyTheLightButtonDoublesItsFocusedBorder)
{
    const Metrics& m = GetParam();
    const UI::Theme light = UI::lightTheme(m.dpi);
    const UI::Theme dark = UI::darkTheme(m.dpi);
    const UI::Theme system = UI::systemColorTheme(m.dpi);
    for (std::size_t state = 0; state < UI::controlStateCount; ++state) {
        const bool focused = state == static_cast<std::size_t>(ControlState::Focused);
        EXPECT_EQ(light.button.borderWidth.values[state], focused ? 2 * m.unit : m.unit) << state;
        EXPECT_EQ(dark.button.borderWidth.values[state], m.unit) << state;
        EXPECT_EQ(system.button.borderWidth.values[state], m.unit) << state;
    }
}

INSTANTIATE_TEST_SUITE_P(CommonDpis, ThemeMetrics,
                         testing::Values(Metrics{96, 16, 8, 4, 23, 2, 80, 1}, Metrics{120, 20, 10, 5, 29, 2, 100, 1},
                                         Metrics{144, 24, 12, 6, 35, 3, 120, 1}, Metrics{192, 32, 16, 8, 47, 4, 160, 2},
                                         Metrics{288, 48, 24, 12, 71, 6, 240, 3}));

TEST(ThemeVariants, OnlyTheDarkOneIsDark)
{
    EXPECT_FALSE(UI::lightTheme(96).isDark);
    EXPECT_TRUE(UI::darkTheme(96).isDark);
    EXPECT_FALSE(UI::systemColorTheme(96).isDark);
}

// One record of colours in the three variants: light and dark as #RRGGBB,
// the system variant as GetSysColor indices.
struct ColorCase {
    const char* record;
    std::function<Six(const UI::Theme&)> read;
    std::array<std::uint32_t, 6> light;
    std::array<std::uint32_t, 6> dark;
    std::array<int, 6> system;
};

const std::vector<ColorCase>& colorCases()
{
    static const std::vector<ColorCase> cases{
        {"button.text",
         [](const UI::Theme& t) { return colorsOf(t.button.text); },
         {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x838383},
         {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x838383},
         {COLOR_BTNTEXT, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT}},
        {"button.back",
         [](const UI::Theme& t) { return colorsOf(t.button.back); },
         {0xE1E1E1, 0xE1E1E1, 0xE5F1FB, 0xE5F1FB, 0xCCE4F7, 0xCCCCCC},
         {0x333333, 0x333333, 0x454545, 0x454545, 0x666666, 0x333333},
         {COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE}},
        {"button.border",
         [](const UI::Theme& t) { return colorsOf(t.button.border); },
         {0xADADAD, 0x0078D7, 0x0078D7, 0x0078D7, 0x005499, 0xBFBFBF},
         {0x9B9B9B, 0xFFFFFF, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x404040},
         {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT}},
        {"comboBox.text",
         [](const UI::Theme& t) { return colorsOf(t.comboBox.text); },
         {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x838383},
         {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x838383},
         {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT}},
        {"comboBox.back",
         [](const UI::Theme& t) { return colorsOf(t.comboBox.back); },
         {0xE1E1E1, 0xE1E1E1, 0xE5F1FB, 0xE5F1FB, 0xCCE4F7, 0xCCCCCC},
         {0x333333, 0x333333, 0x454545, 0x454545, 0x666666, 0x333333},
         {COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE}},
        {"comboBox.border",
         [](const UI::Theme& t) { return colorsOf(t.comboBox.border); },
         {0xADADAD, 0xADADAD, 0x0078D7, 0x0078D7, 0x005499, 0xBFBFBF},
         {0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x404040},
         {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_GRAYTEXT}},
        {"comboList.items",
         [](const UI::Theme& t) { return colorsOf(t.comboList.items); },
         {0x000000, 0xFFFFFF, 0xFFFFFF, 0x0078D7, 0x838383, 0xCCCCCC},
         {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x333333},
         {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_WINDOW}},
        {"textBox.colors",
         [](const UI::Theme& t) { return colorsOf(t.textBox.colors); },
         {0x000000, 0xFFFFFF, 0xFFFFFF, 0x0078D7, 0x838383, 0xCCCCCC},
         {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x333333},
         {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_WINDOW}},
        {"groupBox.colors",
         [](const UI::Theme& t) { return colorsOf(t.groupBox.colors); },
         {0x000000, 0xF0F0F0, 0xFFFFFF, 0x0078D7, 0x838383, 0xF0F0F0},
         {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x000000},
         {COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_BTNFACE}},
        {"label",
         [](const UI::Theme& t) { return colorsOf(t.label); },
         {0x000000, 0xF0F0F0, 0xFFFFFF, 0x0078D7, 0x838383, 0xF0F0F0},
         {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x000000},
         {COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_BTNFACE}},
        {"groupBox.border",
         [](const UI::Theme& t) { return colorsOf(t.groupBox.border); },
         {0xADADAD, 0xADADAD, 0xADADAD, 0xADADAD, 0xADADAD, 0xBFBFBF},
         {0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x404040},
         {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT}},
        {"textBox.border",
         [](const UI::Theme& t) { return colorsOf(t.textBox.border); },
         {0xADADAD, 0x0078D7, 0x171717, 0x0078D7, 0x005499, 0xBFBFBF},
         {0x9B9B9B, 0xFFFFFF, 0xC8C8C8, 0x9B9B9B, 0x9B9B9B, 0x404040},
         {COLOR_BTNTEXT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_BTNTEXT, COLOR_GRAYTEXT}},
        {"windowColor", [](const UI::Theme& t) { return Six{t.windowColor}; }, {0xF0F0F0}, {0x000000}, {COLOR_BTNFACE}},
    };
    return cases;
}

TEST(ThemeColors, LightAndDarkVariants)
{
    const UI::Theme light = UI::lightTheme(96);
    const UI::Theme dark = UI::darkTheme(96);
    for (const ColorCase& c : colorCases()) {
        EXPECT_EQ(c.read(light), hexes(c.light)) << c.record;
        EXPECT_EQ(c.read(dark), hexes(c.dark)) << c.record;
    }
}

// Gives each system colour the variant reads a value of its own for the
// test, so that reading one index for another shows; puts them back after.
class SystemColors : public testing::Test {
protected:
    static constexpr int indices[] = {COLOR_BTNFACE,  COLOR_BTNTEXT,  COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                                      COLOR_GRAYTEXT, COLOR_HOTLIGHT, COLOR_WINDOW,    COLOR_WINDOWTEXT};

    void SetUp() override
    {
        std::vector<COLORREF> distinct;
        for (int index : indices) {
            saved.push_back(GetSysColor(index));
            distinct.push_back(RGB(10 + index, 100 + index, 200 - index));
        }
        ASSERT_TRUE(SetSysColors(static_cast<int>(std::size(indices)), indices, distinct.data()));
    }

    void TearDown() override
    {
        SetSysColors(static_cast<int>(std::size(indices)), indices, saved.data());
    }

    std::vector<COLORREF> saved;
};

TEST_F(SystemColors, SystemVariantReadsEachNamedColourAtTheMomentItIsMade)
{
    const UI::Theme system = UI::systemColorTheme(96);
    for (const ColorCase& c : colorCases()) {
        Six expected{};
        for (std::size_t i = 0; i < 6; ++i) {
            // windowColor has one colour; index 0 marks the unused places.
            expected[i] = c.system[i] ? GetSysColor(c.system[i]) : 0;
        }
        EXPECT_EQ(c.read(system), expected) << c.record;
    }
    TearDown();
    EXPECT_NE(UI::systemColorTheme(96).windowColor, system.windowColor) << "a new theme reads the colours anew";
}

// Fakes of the two dark-mode entry points.
std::vector<int> appModes;
BOOLEAN userWantsDark = FALSE;

BOOLEAN WINAPI fakeShouldUseDark()
{
    return userWantsDark;
}

int WINAPI fakeSetAppMode(int mode)
{
    appModes.push_back(mode);
    return 0;
}

struct Choice {
    const char* name;
    bool highContrast;
    bool windows10;
    bool entryPoints;
    BOOLEAN wantsDark;
    const char* variant; // "light", "dark" or "system"
    std::vector<int> modesSet;
};

class ThemeChoice : public testing::TestWithParam<Choice> {};

TEST_P(ThemeChoice, FollowsTheSystem)
{
    const Choice& c = GetParam();
    appModes.clear();
    userWantsDark = c.wantsDark;
    const UI::DarkMode dark = c.entryPoints ? UI::DarkMode(fakeShouldUseDark, fakeSetAppMode) : UI::DarkMode();
    // Colour the system variant apart from the light one.
    const int index = COLOR_BTNFACE;
    const COLORREF saved = GetSysColor(index);
    const COLORREF apart = RGB(1, 2, 3);
    SetSysColors(1, &index, &apart);
    const UI::Theme theme = UI::selectTheme(144, c.highContrast, c.windows10, dark);
    SetSysColors(1, &index, &saved);
    const char* variant = theme.isDark       ? "dark"
        : theme.windowColor == apart         ? "system"
        : theme.windowColor == hex(0xF0F0F0) ? "light"
                                             : "unknown";
    EXPECT_STREQ(variant, c.variant);
    EXPECT_EQ(theme.fontHeight, 24) << "made for the DPI asked for";
    EXPECT_EQ(appModes, c.modesSet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeChoice,
    testing::Values(Choice{"DarkWanted", false, true, true, TRUE, "dark", {UI::DarkMode::followSystem}},
                    Choice{"LightWanted", false, true, true, FALSE, "light", {UI::DarkMode::followSystem}},
                    Choice{"HighContrastWinsOverDark", true, true, true, TRUE, "system", {}},
                    Choice{"HighContrastWithoutDarkMode", true, false, false, FALSE, "system", {}},
                    Choice{"NoEntryPoints", false, true, false, TRUE, "light", {}},
                    Choice{"BeforeWindows10", false, false, true, TRUE, "light", {}}),
    [](const testing::TestParamInfo<Choice>& choice) { return choice.param.name; });

}
