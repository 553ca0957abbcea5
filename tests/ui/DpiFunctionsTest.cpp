/*
 * Checks how UI::DpiFunctions reports a window's DPI, system metrics and window-rectangle
 * adjustment. It does this either through three injected per-monitor functions or, when any of
 * them is missing, through the system-DPI calls. It also checks how UI::scaleForDpi converts
 * 96-dpi pixel sizes. The fakes below make each injected call's answer traceable to its inputs,
 * and screenDpi gives the fallback value to compare against.
 */
#include "ui/DpiFunctions.h"
#include "ui/ScreenDC.h"
#include "ui/Window.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Read by fakeDpiForWindow and shared by every test, so each test that uses that fake sets it
// first.
UINT answeredDpi = 0;

UINT WINAPI fakeDpiForWindow(HWND)
{
    return answeredDpi;
}

// Grows the rectangle by the DPI on every side, so turning {0, 0, 100, 50} into {-120, -120, 220,
// 170} proves that 120 was passed through.
BOOL WINAPI fakeAdjust(RECT* rect, DWORD, BOOL, DWORD, UINT dpi)
{
    InflateRect(rect, static_cast<int>(dpi), static_cast<int>(dpi));
    return TRUE;
}

// Encodes both arguments in one number: SM_CXVSCROLL at 192 dpi comes back as SM_CXVSCROLL * 1000
// + 192.
int WINAPI fakeMetric(int index, UINT dpi)
{
    return index * 1000 + static_cast<int>(dpi);
}

// The screen's horizontal DPI, which the fallback paths are expected to report.
int screenDpi()
{
    UI::ScreenDC screen;
    return GetDeviceCaps(screen.handle(), LOGPIXELSX);
}

TEST(DpiFunctions, WindowDpiComesFromThePerMonitorQuery)
{
    answeredDpi = 144;
    const UI::DpiFunctions functions(fakeDpiForWindow, fakeAdjust, fakeMetric);
    EXPECT_EQ(functions.windowDpi(GetDesktopWindow()), 144);
}

TEST(DpiFunctions, WindowDpiFallsBackToTheScreenWhenTheQueryAnswersZero)
{
    answeredDpi = 0;
    const UI::DpiFunctions functions(fakeDpiForWindow, fakeAdjust, fakeMetric);
    EXPECT_EQ(functions.windowDpi(GetDesktopWindow()), screenDpi());
}

TEST(DpiFunctions, AbsentFunctionsUseTheSystemDpiOnes)
{
    const UI::DpiFunctions absent;
    EXPECT_FALSE(absent.present());
    EXPECT_EQ(absent.windowDpi(GetDesktopWindow()), screenDpi());
    // The absent path must ignore the 288 passed here and give what the DPI-less system call
    // gives.
    EXPECT_EQ(absent.systemMetric(SM_CXVSCROLL, 288), GetSystemMetrics(SM_CXVSCROLL));
    RECT rect{0, 0, 100, 50};
    RECT expected = rect;
    AdjustWindowRectEx(&expected, WS_CAPTION, FALSE, 0);
    ASSERT_TRUE(absent.adjustWindowRect(rect, WS_CAPTION, 0, 288));
    EXPECT_TRUE(EqualRect(&rect, &expected));
}

TEST(DpiFunctions, PresentFunctionsAreAskedWithTheDpi)
{
    const UI::DpiFunctions functions(fakeDpiForWindow, fakeAdjust, fakeMetric);
    EXPECT_EQ(functions.systemMetric(SM_CXVSCROLL, 192), SM_CXVSCROLL * 1000 + 192);
    RECT rect{0, 0, 100, 50};
    ASSERT_TRUE(functions.adjustWindowRect(rect, WS_CAPTION, 0, 120));
    const RECT expected{-120, -120, 220, 170};
    EXPECT_TRUE(EqualRect(&rect, &expected));
}

TEST(DpiFunctions, ArePresentOnlyAllTogether)
{
    EXPECT_TRUE(UI::DpiFunctions(fakeDpiForWindow, fakeAdjust, fakeMetric).present());
    EXPECT_FALSE(UI::DpiFunctions(nullptr, fakeAdjust, fakeMetric).present());
    EXPECT_FALSE(UI::DpiFunctions(fakeDpiForWindow, nullptr, fakeMetric).present());
    EXPECT_FALSE(UI::DpiFunctions(fakeDpiForWindow, fakeAdjust, nullptr).present());
}

TEST(DpiFunctions, BeforeWindows10TheyAreNotLookedUp)
{
    EXPECT_FALSE(UI::DpiFunctions::probe(false).present());
}

TEST(DpiFunctions, ProcessWideProbeAgreesWithTheWindow)
{
    UI::Window window(uniqueClassName(), L"DPI", WS_OVERLAPPEDWINDOW, 0);
    EXPECT_EQ(window.dpi, UI::windowDpi(window.hwnd));
    EXPECT_GT(window.dpi, 0);
}

TEST(DpiScaling, ScalesFrom96DpiAndTruncates)
{
    struct Case {
        int pixels;
        int dpi;
        int expected;
    };
    // Each case is pixels * dpi / 96 with the fraction dropped: 2 at 120 is 2.5 and gives 2, 1 at
    // 191 is about 1.99 and gives 1, and 16 at 72 gives 12.
    const Case cases[] = {{16, 96, 16}, {16, 120, 20}, {2, 120, 2}, {4, 144, 6},
                          {1, 191, 1},  {1, 192, 2},   {16, 72, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(UI::scaleForDpi(c.pixels, c.dpi), c.expected) << c.pixels << " px at " << c.dpi << " dpi";
    }
}

}
