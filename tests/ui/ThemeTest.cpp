/*
 * Checks the three UI::Theme variants. Every text and background pair the controls paint must meet
 * a WCAG 2 contrast minimum. The system variant must take all its colours from the system colours
 * at the moment it is made and stay legible under both high-contrast schemes. Every size must
 * scale from its 96-dpi value and be shared by all variants. Further tests cover how
 * UI::selectTheme picks a variant from high contrast, Windows version and dark-mode entry points,
 * and which window messages UI::appearanceChanged treats as appearance changes.
 */
#include "ui/Theme.h"
#include "ui/DarkMode.h"
#include "ui/DpiFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using UI::ControlState;

// Indexed by the numeric value of a ControlState, so the order must match the enum's.
constexpr std::array<const char*, UI::controlStateCount> stateNames = {"Normal",     "Focused", "Hot",
                                                                       "HotFocused", "Pressed", "Disabled"};

// WCAG 2 level AA asks 4.5:1 of text below the large size, which Tahoma at
// 16 px is. Less one hundredth: Windows itself puts white text on its accent
// blue #0078D7 for selections, which measures 4.499:1.
constexpr double textMinimum = 4.49;
// WCAG 2 sets no minimum for the text of inactive controls, which is faded
// on purpose; 2:1 still reads, and fails a caption painted in (nearly) its
// background's colour.
constexpr double disabledTextMinimum = 2.0;

// WCAG 2 relative luminance of an sRGB colour.
double luminance(COLORREF color)
{
    // Converts a channel from sRGB-encoded to linear light: small values scale linearly, and the
    // rest follow the 2.4 power curve.
    const auto linear = [](BYTE value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Green weighs most; pure white gives 1 and black gives 0.
    return 0.2126 * linear(GetRValue(color)) + 0.7152 * linear(GetGValue(color)) + 0.0722 * linear(GetBValue(color));
}

double contrastRatio(COLORREF a, COLORREF b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The 0.05 added to both keeps black from dividing by zero; white on black gives 1.05 / 0.05 =
    // 21, the largest ratio possible.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A text colour and the background the control paints it on.
struct TextOnBack {
    std::string where;
    COLORREF text;
    COLORREF back;
    // Selects the lower minimum in expectLegible.
    bool disabled;
};

void addBox(std::vector<TextOnBack>& pairs, const std::string& control, const UI::BoxStyle& box)
{
    // One pair per control state, and only the Disabled state is held to the lower minimum.
    for (std::size_t i = 0; i < UI::controlStateCount; ++i) {
        const auto state = static_cast<ControlState>(i);
        pairs.push_back(
            {control + " " + stateNames[i], box.text[state], box.back[state], state == ControlState::Disabled});
    }
}

void addItems(std::vector<TextOnBack>& pairs, const std::string& control, const UI::ItemColors& items)
{
    pairs.push_back({control + " normal", items.normal.text, items.normal.back, false});
    pairs.push_back({control + " selected", items.selected.text, items.selected.back, false});
    pairs.push_back({control + " disabled", items.disabled.text, items.disabled.back, true});
}

// Collects the pairs of every control listed, each named for the failure message.
std::vector<TextOnBack> textOnBack(const UI::Theme& theme)
{
    std::vector<TextOnBack> pairs;
    addBox(pairs, "button", theme.button);
    addBox(pairs, "comboBox", theme.comboBox);
    addItems(pairs, "comboList", theme.comboList.items);
    addItems(pairs, "textBox", theme.textBox.colors);
    addItems(pairs, "groupBox", theme.groupBox.colors);
    addItems(pairs, "label", theme.label);
    addItems(pairs, "reason", theme.reason);
    addBox(pairs, "checkBox", theme.checkBox);
    return pairs;
}

void expectLegible(const UI::Theme& theme)
{
    for (const TextOnBack& pair : textOnBack(theme)) {
        EXPECT_GE(contrastRatio(pair.text, pair.back), pair.disabled ? disabledTextMinimum : textMinimum) << pair.where;
    }
}

// Every colour a theme paints with.
std::vector<COLORREF> allColors(const UI::Theme& theme)
{
    // Starts with the window background, then adds every per-state entry and the text and back of
    // each item pair.
    std::vector<COLORREF> colors{theme.windowColor};
    for (const UI::PerState<COLORREF>* states :
         {&theme.button.text, &theme.button.back, &theme.button.border, &theme.comboBox.text, &theme.comboBox.back,
          &theme.comboBox.border, &theme.groupBox.border, &theme.textBox.border}) {
        colors.insert(colors.end(), states->values.begin(), states->values.end());
    }
    for (const UI::ItemColors* items :
         {&theme.comboList.items, &theme.textBox.colors, &theme.groupBox.colors, &theme.label}) {
        for (const UI::ColorPair& pair : {items->normal, items->selected, items->disabled}) {
            colors.push_back(pair.text);
            colors.push_back(pair.back);
        }
    }
    return colors;
}

// The disabled pairs are the Disabled state of each box and the disabled entry of each item colour
// set.
std::vector<COLORREF> disabledTextColors(const UI::Theme& theme)
{
    std::vector<COLORREF> colors;
    for (const TextOnBack& pair : textOnBack(theme)) {
        if (pair.disabled) {
            colors.push_back(pair.text);
        }
    }
    return colors;
}

TEST(ThemeColors, TextIsLegibleInEveryStateOfTheLightAndDarkVariants)
{
    // Legibility is asserted at both 100 % and 150 %, since a theme is made for one DPI.
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        expectLegible(UI::lightTheme(dpi));
        expectLegible(UI::darkTheme(dpi));
    }
}

TEST(ThemeVariants, OnlyTheDarkOneIsDark)
{
    EXPECT_FALSE(UI::lightTheme(96).isDark);
    EXPECT_TRUE(UI::darkTheme(96).isDark);
    EXPECT_FALSE(UI::systemColorTheme(96).isDark);
}

// The system colours the system variant may use.
constexpr std::array<int, 8> systemColorIndices = {COLOR_BTNFACE,  COLOR_BTNTEXT,  COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                                                   COLOR_GRAYTEXT, COLOR_HOTLIGHT, COLOR_WINDOW,    COLOR_WINDOWTEXT};

// Sets the system colours above for the length of a test and puts the
// previous ones back after.
class SystemColorScheme {
public:
    explicit SystemColorScheme(const std::array<COLORREF, systemColorIndices.size()>& colors)
    {
        // Saves the current values, read index by index in order, before overwriting them.
        std::transform(systemColorIndices.begin(), systemColorIndices.end(), saved.begin(), GetSysColor);
        set(colors);
    }
    // Not copyable, so the saved colours are put back exactly once, by the one destructor.
    SystemColorScheme(const SystemColorScheme&) = delete;
    SystemColorScheme& operator=(const SystemColorScheme&) = delete;
    // Runs whenever the scope is left, including after a failed expectation or assertion, so later
    // tests see the previous colours again.
    ~SystemColorScheme()
    {
        set(saved);
    }

private:
    // SetSysColors changes the colours for every window in the session; a failed change is
    // reported as a test failure.
    static void set(const std::array<COLORREF, systemColorIndices.size()>& colors)
    {
        EXPECT_TRUE(
            SetSysColors(static_cast<int>(systemColorIndices.size()), systemColorIndices.data(), colors.data()));
    }

    // Filled by the constructor and written back by the destructor.
    std::array<COLORREF, systemColorIndices.size()> saved{};
};

// A value of its own for each system colour, so that reading one for
// another shows.
std::array<COLORREF, systemColorIndices.size()> distinctSystemColors()
{
    std::array<COLORREF, systemColorIndices.size()> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const int index = systemColorIndices[i];
        // The index shifts all three channels, so no two indices get the same colour: an index of
        // 5 gives RGB(15, 105, 195).
        colors[i] = RGB(10 + index, 100 + index, 200 - index);
    }
    return colors;
}

TEST(SystemColorVariant, PaintsOnlyWithTheSystemsColoursOfTheMomentItIsMade)
{
    // Outlives the scheme, so it can be compared with a theme made after the colours are restored.
    UI::Theme madeBefore;
    {
        const SystemColorScheme scheme(distinctSystemColors());
        const UI::Theme theme = UI::systemColorTheme(96);
        for (const COLORREF color : allColors(theme)) {
            // A colour passes if it equals any of the listed system colours as they stand now.
            const bool isSystemColor = std::any_of(systemColorIndices.begin(), systemColorIndices.end(),
                                                   [color](int index) { return GetSysColor(index) == color; });
            EXPECT_TRUE(isSystemColor) << std::hex << color;
        }
        for (const COLORREF color : disabledTextColors(theme)) {
            EXPECT_EQ(color, GetSysColor(COLOR_GRAYTEXT)) << "disabled text is the system's grey text";
        }
        EXPECT_EQ(theme.windowColor, GetSysColor(COLOR_BTNFACE)) << "a window is the system's dialog face";
        madeBefore = theme;
    }
    // Holds when the restored button face differs from the value set above: the fresh theme then
    // shows the restored colour while the saved one kept the old.
    EXPECT_NE(UI::systemColorTheme(96).windowColor, madeBefore.windowColor) << "a new theme reads the colours anew";
}

// The system variant is the one for high contrast: whatever scheme the user
// picked, each text must stand on the background the system pairs it with.
struct HighContrastScheme {
    const char* name;
    // In the order of systemColorIndices.
    std::array<COLORREF, systemColorIndices.size()> colors;
};

class HighContrastTest : public testing::TestWithParam<HighContrastScheme> {};

TEST_P(HighContrastTest, SystemVariantTextIsLegibleInEveryState)
{
    // Set before the theme is made, since the test above shows that a theme takes the system
    // colours of the moment it is created.
    const SystemColorScheme scheme(GetParam().colors);
    expectLegible(UI::systemColorTheme(96));
}

// Windows' High Contrast Black and White: face, button text, highlight,
// highlighted text, grey text, hot light, window, window text.
INSTANTIATE_TEST_SUITE_P(
    Schemes, HighContrastTest,
    testing::Values(HighContrastScheme{"Black",
                                       {RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255), RGB(0, 0, 0),
                                        RGB(63, 242, 63), RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 255, 255)}},
                    HighContrastScheme{"White",
                                       {RGB(255, 255, 255), RGB(0, 0, 0), RGB(55, 0, 110), RGB(255, 255, 255),
                                        RGB(96, 0, 0), RGB(0, 0, 159), RGB(255, 255, 255), RGB(0, 0, 0)}}),
    [](const testing::TestParamInfo<HighContrastScheme>& scheme) { return scheme.param.name; });

// A named size and how to read it from a theme, so one loop can check them all.
struct Metric {
    std::string name;
    std::function<int(const UI::Theme&)> read;
};

std::vector<Metric> metrics()
{
    std::vector<Metric> all{
        {"fontHeight", [](const UI::Theme& t) { return t.fontHeight; }},
        {"margin", [](const UI::Theme& t) { return t.margin; }},
        {"spacing", [](const UI::Theme& t) { return t.spacing; }},
        {"padding", [](const UI::Theme& t) { return t.padding; }},
        {"controlHeight", [](const UI::Theme& t) { return t.controlHeight; }},
        {"gap", [](const UI::Theme& t) { return t.gap; }},
        {"buttonWidth", [](const UI::Theme& t) { return t.buttonWidth; }},
        {"buttonHeight", [](const UI::Theme& t) { return t.buttonHeight; }},
        {"button.focusInset", [](const UI::Theme& t) { return t.button.focusInset; }},
        {"comboBox.focusInset", [](const UI::Theme& t) { return t.comboBox.focusInset; }},
    };
    // Adds a border width for each control and state, named so that, for instance, the focused
    // push button's reads "button border Focused".
    for (std::size_t i = 0; i < UI::controlStateCount; ++i) {
        const auto state = static_cast<ControlState>(i);
        const std::string suffix = std::string(" border ") + stateNames[i];
        all.push_back({"button" + suffix, [state](const UI::Theme& t) { return t.button.borderWidth[state]; }});
        all.push_back({"comboBox" + suffix, [state](const UI::Theme& t) { return t.comboBox.borderWidth[state]; }});
        all.push_back({"groupBox" + suffix, [state](const UI::Theme& t) { return t.groupBox.borderWidth[state]; }});
        all.push_back({"textBox" + suffix, [state](const UI::Theme& t) { return t.textBox.borderWidth[state]; }});
    }
    return all;
}

using ThemeMaker = UI::Theme (*)(int);

struct Variant {
    const char* name;
    ThemeMaker make;
};

constexpr std::array<Variant, 3> variants = {Variant{"light", UI::lightTheme}, Variant{"dark", UI::darkTheme},
                                             Variant{"system", UI::systemColorTheme}};

// The sizes the layout is built on, at 100 %.
TEST(ThemeMetrics, LayoutSizesAt96Dpi)
{
    for (const Variant& variant : variants) {
        const UI::Theme theme = variant.make(96);
        SCOPED_TRACE(variant.name);
        EXPECT_EQ(theme.margin, 8);
        EXPECT_EQ(theme.spacing, 4);
        EXPECT_EQ(theme.padding, 4);
        EXPECT_EQ(theme.controlHeight, 23);
        EXPECT_EQ(theme.gap, 2);
        EXPECT_EQ(theme.buttonWidth, 80);
        EXPECT_EQ(theme.buttonHeight, 23);
        for (const int width : theme.groupBox.borderWidth.values) {
            EXPECT_EQ(width, 1) << "group box border";
        }
    }
}

class ThemeScaling : public testing::TestWithParam<int> {};

// Truncation to whole pixels and the one-pixel adjustments keep a size
// within a pixel of its 96-dpi value scaled; a border is never thinner
// than one pixel.
TEST_P(ThemeScaling, EverySizeGrowsWithTheDpi)
{
    const int dpi = GetParam();
    for (const Variant& variant : variants) {
        const UI::Theme base = variant.make(96);
        const UI::Theme scaled = variant.make(dpi);
        for (const Metric& metric : metrics()) {
            // At 144 dpi a margin of 8 is 12 in proportion, so 11 to 13 pass; a 1-pixel border
            // becomes 1.5, so 1 or 2 pass.
            const double proportional = metric.read(base) * dpi / 96.0;
            EXPECT_LE(std::abs(metric.read(scaled) - proportional), 1.0) << variant.name << " " << metric.name;
            // No size may drop below one pixel at any tested DPI.
            EXPECT_GE(metric.read(scaled), 1) << variant.name << " " << metric.name;
        }
        // The combo arrow is compared with the process's DPI functions at the same DPI, not with a
        // scaled 96-dpi value.
        EXPECT_EQ(scaled.comboArrowWidth, UI::dpiFunctions().systemMetric(SM_CXVSCROLL, dpi))
            << "the drop-down button is as wide as the system's scroll bar";
    }
}

// Only the colours tell the variants apart, except that the light push
// button marks the keyboard focus with a border of twice the width.
TEST_P(ThemeScaling, SizesAreTheSameInEveryVariant)
{
    const int dpi = GetParam();
    const UI::Theme light = UI::lightTheme(dpi);
    for (const Variant& variant : variants) {
        const UI::Theme theme = variant.make(dpi);
        for (const Metric& metric : metrics()) {
            // This exact name is the focused push-button border built in metrics(), the one size
            // allowed to differ by variant; it is checked on its own below.
            if (metric.name != std::string("button border Focused")) {
                EXPECT_EQ(metric.read(theme), metric.read(light)) << variant.name << " " << metric.name;
            }
        }
        EXPECT_TRUE(theme.button.focusRect && theme.comboBox.focusRect && theme.comboList.focusRect)
            << variant.name << ": every control that takes the focus shows it";
    }
    const int normal = light.button.borderWidth[ControlState::Normal];
    // The light variant doubles the normal width when focused, while the other two keep it.
    EXPECT_EQ(light.button.borderWidth[ControlState::Focused], 2 * normal);
    EXPECT_EQ(UI::darkTheme(dpi).button.borderWidth[ControlState::Focused], normal);
    EXPECT_EQ(UI::systemColorTheme(dpi).button.borderWidth[ControlState::Focused], normal);
}

// 100 %, 150 % and 200 %.
INSTANTIATE_TEST_SUITE_P(CommonDpis, ThemeScaling, testing::Values(96, 144, 192));

// Fakes of the two dark-mode entry points.
std::vector<int> appModes;
// The answer fakeShouldUseDark gives; each case sets it.
BOOLEAN userWantsDark = FALSE;

BOOLEAN WINAPI fakeShouldUseDark()
{
    return userWantsDark;
}

// Logs each mode asked for, so a case can check whether, and with which mode, the app mode was
// set.
int WINAPI fakeSetAppMode(int mode)
{
    appModes.push_back(mode);
    return 0;
}

// One selectTheme scenario; modesSet is the exact sequence of app modes expected, empty when none
// may be set.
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
    // Either the two fakes or a default-constructed DarkMode, for the cases without entry points.
    const UI::DarkMode dark = c.entryPoints ? UI::DarkMode(fakeShouldUseDark, fakeSetAppMode) : UI::DarkMode();
    // Colour the system variant apart from the light one.
    const int index = COLOR_BTNFACE;
    const COLORREF saved = GetSysColor(index);
    const COLORREF apart = RGB(1, 2, 3);
    // Gives the button face a colour no other variant uses, so a system theme is recognisable by
    // its window colour; it is put back right after selectTheme.
    SetSysColors(1, &index, &apart);
    const UI::Theme theme = UI::selectTheme(144, c.highContrast, c.windows10, dark);
    SetSysColors(1, &index, &saved);
    // Dark by its flag, system by the odd face colour, light by matching the light theme's window
    // colour; anything else is "unknown" and fails.
    const char* variant = theme.isDark                         ? "dark"
        : theme.windowColor == apart                           ? "system"
        : theme.windowColor == UI::lightTheme(144).windowColor ? "light"
                                                               : "unknown";
    EXPECT_STREQ(variant, c.variant);
    // Whichever variant is chosen, the font height shows that it was made at 144 dpi.
    EXPECT_EQ(theme.fontHeight, UI::lightTheme(144).fontHeight) << "made for the DPI asked for";
    EXPECT_EQ(appModes, c.modesSet);
}

// The app mode is set to follow the system only when high contrast is off, Windows 10 is reported
// and the entry points are given; high contrast picks the system variant even when dark is wanted.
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

namespace {

struct AppearanceCase {
    const char* name;
    UINT message;
    // The setting name passed in LPARAM, or null when there is none.
    const wchar_t* setting;
    bool changed;
};

// Only colour and visual-style changes and the ImmersiveColorSet setting count; another setting
// name, a missing name or an unrelated message does not.
const AppearanceCase appearanceCases[] = {
    {"SystemColours", WM_SYSCOLORCHANGE, nullptr, true},
    {"VisualStyle", WM_THEMECHANGED, nullptr, true},
    {"LightOrDarkApps", WM_SETTINGCHANGE, L"ImmersiveColorSet", true},
    {"OtherSetting", WM_SETTINGCHANGE, L"intl", false},
    {"SettingWithoutName", WM_SETTINGCHANGE, nullptr, false},
    {"OtherMessage", WM_SIZE, nullptr, false},
};

class AppearanceChangeTest : public testing::TestWithParam<AppearanceCase> {};

TEST_P(AppearanceChangeTest, OnlyAppearanceMessagesAskForANewTheme)
{
    // The setting name travels as a pointer in LPARAM, as WM_SETTINGCHANGE carries it.
    EXPECT_EQ(UI::appearanceChanged(GetParam().message, reinterpret_cast<LPARAM>(GetParam().setting)),
              GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(Messages, AppearanceChangeTest, testing::ValuesIn(appearanceCases),
                         [](const testing::TestParamInfo<AppearanceCase>& change) { return change.param.name; });

}
