/*
 * Checks that the main window re-themes itself and each listed control from the system's
 * appearance settings without moving anything. The fixture opens the window on one simulated
 * monitor and records the data view's place and width. expectEverywhere compares the window's
 * theme and each control's against one dark flag and window colour, then against those recorded
 * figures. One parameterised test sends WM_SETTINGCHANGE with assorted setting names after dark
 * apps are turned on. The other sends WM_SYSCOLORCHANGE or WM_THEMECHANGED while high contrast is
 * switched on and off.
 */
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace {

class AppearanceTest : public MainWindowTest {
protected:
    AppearanceTest()
    {
        addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
        open();
        // Taken right after open, before any theme change, so a re-layout that moves the view is
        // caught later.
        viewX = window->dataView.x();
        viewY = window->dataView.y();
        viewWidth = window->dataView.width();
    }

    std::vector<const UI::Control*> controls() const
    {
        const MainWindow& w = *window;
        return {&w.displayLabel,        &w.displaySelector,      &w.dataGroup,  &w.readEdidButton,
                &w.readDisplayIdButton, &w.saveFileButton,       &w.dataView,   &w.loadFileButton,
                &w.writeEdidButton,     &w.writeDisplayIdButton, &w.closeButton};
    }

    // The window and every control are in the variant, and nothing moved.
    void expectEverywhere(bool dark, COLORREF windowColor) const
    {
        EXPECT_EQ(window->theme.isDark, dark);
        EXPECT_EQ(window->theme.windowColor, windowColor);
        for (const UI::Control* control : controls()) {
            EXPECT_EQ(control->theme().isDark, dark);
            EXPECT_EQ(control->theme().windowColor, windowColor);
        }
        EXPECT_EQ(window->dataView.x(), viewX);
        EXPECT_EQ(window->dataView.y(), viewY);
        EXPECT_EQ(window->dataView.width(), viewWidth);
    }

    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
};

struct SettingCase {
    std::string name;
    const wchar_t* setting;
    bool applies;
};

class SettingChangeTest : public AppearanceTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(SettingChangeTest, OnlyImmersiveColorSetReappliesTheTheme)
{
    const UI::Theme light = UI::lightTheme(window->dpi);
    // Dark apps are still off here, so everything starts light.
    expectEverywhere(false, light.windowColor);
    system.setDarkApps(true);
    // lParam carries the setting's name. The cases differ only in it: the exact ImmersiveColorSet,
    // null, another letter case, a longer or shorter word, and another setting.
    SendMessageW(window->hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(GetParam().setting));
    const UI::Theme expected = GetParam().applies ? UI::darkTheme(window->dpi) : light;
    expectEverywhere(expected.isDark, expected.windowColor);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingChangeTest,
                         testing::Values(SettingCase{"Exact", L"ImmersiveColorSet", true},
                                         SettingCase{"Null", nullptr, false},
                                         SettingCase{"OtherCase", L"immersivecolorset", false},
                                         SettingCase{"Longer", L"ImmersiveColorSets", false},
                                         SettingCase{"Prefix", L"Immersive", false},
                                         SettingCase{"OtherSetting", L"WindowMetrics", false}),
                         CaseName());

class ColorChangeTest : public AppearanceTest, public testing::WithParamInterface<UINT> {};

TEST_P(ColorChangeTest, FollowsHighContrastOnAndOff)
{
    system.setDarkApps(true);
    system.setHighContrast(true);
    SendMessageW(window->hwnd, GetParam(), 0, 0);
    const UI::Theme highContrast = UI::systemColorTheme(window->dpi);
    // Without this the high-contrast check could not tell a high-contrast theme from the light
    // one.
    ASSERT_NE(highContrast.windowColor, UI::lightTheme(window->dpi).windowColor);
    // High contrast wins over dark apps and does not count as dark itself.
    expectEverywhere(false, highContrast.windowColor);

    system.setHighContrast(false);
    SendMessageW(window->hwnd, GetParam(), 0, 0);
    // With high contrast off, the dark-apps setting that is still on brings the dark theme back.
    expectEverywhere(true, UI::darkTheme(window->dpi).windowColor);
}

INSTANTIATE_TEST_SUITE_P(Messages, ColorChangeTest, testing::Values(WM_SYSCOLORCHANGE, WM_THEMECHANGED),
                         [](const testing::TestParamInfo<UINT>& test) {
                             // Names each case after its message so the test names read plainly.
                             return test.param == WM_SYSCOLORCHANGE ? "SysColorChange" : "ThemeChanged";
                         });

}
