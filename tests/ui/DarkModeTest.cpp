/*
 * Tests when UI::DarkMode reports support, both from version numbers and through a probe that
 * looks up system entry points only as far as it needs to. It also tests how selectTheme uses the
 * result. The fixture builds the probe's System from three lookups that count their calls, report
 * a chosen build through fakeVersionNumbers, and hand back entry points that always want dark and
 * record each app mode set.
 */
#include "ui/DarkMode.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Version {
    DWORD major;
    DWORD minor;
    DWORD build;
    bool supported;
};

class DarkModeSupport : public testing::TestWithParam<Version> {};

TEST_P(DarkModeSupport, StartsWithWindows10Build17763)
{
    const Version& v = GetParam();
    // Support starts at 10.0.17763 and includes any later minor or major version. The top four
    // bits of the build are ignored, so 0xF0000000 | 17763 counts as 17763.
    EXPECT_EQ(UI::DarkMode::supported(v.major, v.minor, v.build), v.supported);
}

INSTANTIATE_TEST_SUITE_P(Builds, DarkModeSupport,
                         testing::Values(Version{10, 0, 17762, false}, Version{10, 0, 17763, true},
                                         Version{10, 0, 22631, true}, Version{10, 1, 0, true}, Version{11, 0, 0, true},
                                         Version{6, 3, 9600, false}, Version{6, 3, 17763, false},
                                         // The top four bits carry flags, not build digits.
                                         Version{10, 0, 0xF0000000 | 17763, true},
                                         Version{10, 0, 0xF0000000 | 17762, false}));

// The probe's view of a system that is not the one the tests run on.
DWORD reportedBuild = 0;
std::vector<int> appModes;

void WINAPI fakeVersionNumbers(DWORD* major, DWORD* minor, DWORD* build)
{
    *major = 10;
    *minor = 0;
    *build = reportedBuild;
}

BOOLEAN WINAPI userWantsDark()
{
    return TRUE;
}

int WINAPI recordAppMode(int mode)
{
    appModes.push_back(mode);
    return 0;
}

class DarkModeProbe : public testing::Test {
protected:
    void SetUp() override
    {
        appModes.clear();
    }

    UI::DarkMode::System system(bool windows10, DWORD build, bool hasVersionNumbers = true)
    {
        // Kept global because fakeVersionNumbers is a plain function pointer and cannot capture.
        reportedBuild = build;
        return {
            [windows10] { return windows10; },
            [this, hasVersionNumbers] {
                ++versionLookups;
                // A null pointer is what the probe gets when the version export is absent.
                return hasVersionNumbers ? fakeVersionNumbers : nullptr;
            },
            [this] {
                ++entryPointLookups;
                return UI::DarkMode(userWantsDark, recordAppMode);
            },
        };
    }

    int versionLookups = 0;
    int entryPointLookups = 0;
};

TEST_F(DarkModeProbe, Build17762GetsTheLightThemeAndNeverSetsTheAppMode)
{
    const UI::DarkMode found = UI::DarkMode::probe(system(true, 17762));
    EXPECT_FALSE(found.present());
    EXPECT_EQ(entryPointLookups, 0) << "uxtheme is not even asked";
    const UI::Theme theme = UI::selectTheme(96, false, true, found);
    EXPECT_FALSE(theme.isDark);
    EXPECT_TRUE(appModes.empty());
}

TEST_F(DarkModeProbe, Build17763GetsTheDarkTheme)
{
    const UI::DarkMode found = UI::DarkMode::probe(system(true, 17763));
    EXPECT_TRUE(found.present());
    const UI::Theme theme = UI::selectTheme(96, false, true, found);
    EXPECT_TRUE(theme.isDark);
    // Choosing dark set the app mode exactly once, to followSystem.
    EXPECT_EQ(appModes, std::vector<int>{UI::DarkMode::followSystem});
}

TEST_F(DarkModeProbe, BuildWithFlagBitsComparesByItsLow28Bits)
{
    EXPECT_TRUE(UI::DarkMode::probe(system(true, 0xF0000000 | 17763)).present());
    EXPECT_FALSE(UI::DarkMode::probe(system(true, 0xF0000000 | 17762)).present());
}

TEST_F(DarkModeProbe, HighContrastWinsOverTheDarkSetting)
{
    const UI::DarkMode found = UI::DarkMode::probe(system(true, 19045));
    ASSERT_TRUE(found.present());
    const UI::Theme theme = UI::selectTheme(96, true, true, found);
    // High contrast yields the light system-colour theme, with the button-face window colour, and
    // leaves the app mode unset.
    EXPECT_FALSE(theme.isDark);
    EXPECT_EQ(theme.windowColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(appModes.empty());
}

TEST_F(DarkModeProbe, BeforeWindows10NothingIsLookedUp)
{
    EXPECT_FALSE(UI::DarkMode::probe(system(false, 17763)).present());
    // Outside Windows 10, neither the version export nor the entry points are looked up.
    EXPECT_EQ(versionLookups, 0);
    EXPECT_EQ(entryPointLookups, 0);
}

TEST_F(DarkModeProbe, WithoutTheVersionExportThereIsNoDarkMode)
{
    EXPECT_FALSE(UI::DarkMode::probe(system(true, 17763, false)).present());
    EXPECT_EQ(entryPointLookups, 0);
}

TEST(DarkModeEntryPoints, ArePresentOnlyAsAPair)
{
    EXPECT_TRUE(UI::DarkMode(userWantsDark, recordAppMode).present());
    EXPECT_FALSE(UI::DarkMode(userWantsDark, nullptr).present());
    EXPECT_FALSE(UI::DarkMode(nullptr, recordAppMode).present());
    appModes.clear();
    // With one entry point missing, shouldUseDark answers false and setAppMode records nothing.
    const UI::DarkMode half(userWantsDark, nullptr);
    EXPECT_FALSE(half.shouldUseDark());
    half.setAppMode(UI::DarkMode::forceDark);
    EXPECT_TRUE(appModes.empty());
}

}
