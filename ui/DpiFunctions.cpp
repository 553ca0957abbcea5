/*
 * Finds the per-monitor DPI functions of user32.dll once per process and answers DPI queries
 * through them, falling back to the system-wide calls when they are absent. probe decides whether
 * to look them up, the constructor keeps the three entries only as a set, and the free functions
 * share one static instance, so every caller sees the same choice.
 */
#include "ui/DpiFunctions.h"

#include "ui/ScreenDC.h"
#include "ui/SystemEntryPoint.h"
#include "ui/WindowsVersion.h"

namespace UI {

DpiFunctions::DpiFunctions(GetDpiForWindowFunction getDpiForWindow,
                           AdjustWindowRectExForDpiFunction adjustWindowRectExForDpi,
                           GetSystemMetricsForDpiFunction getSystemMetricsForDpi)
{
    // Any null entry leaves all three null, so present() needs to test only one of them.
    if (getDpiForWindow && adjustWindowRectExForDpi && getSystemMetricsForDpi) {
        getDpiForWindowEntry = getDpiForWindow;
        adjustWindowRectExForDpiEntry = adjustWindowRectExForDpi;
        getSystemMetricsForDpiEntry = getSystemMetricsForDpi;
    }
}

DpiFunctions DpiFunctions::probe(bool windows10OrLater)
{
    if (!windows10OrLater) {
        return {};
    }
    return DpiFunctions(systemEntryPoint<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow"),
                        systemEntryPoint<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi"),
                        systemEntryPoint<GetSystemMetricsForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi"));
}

bool DpiFunctions::present() const
{
    return getDpiForWindowEntry != nullptr;
}

int DpiFunctions::windowDpi(HWND window) const
{
    if (present()) {
        // A zero answer counts as a failure and falls through to the screen's DPI.
        if (UINT dpi = getDpiForWindowEntry(window); dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    ScreenDC screen;
    return GetDeviceCaps(screen.handle(), LOGPIXELSX);
}

bool DpiFunctions::adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi) const
{
    if (present()) {
        return adjustWindowRectExForDpiEntry(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
    }
    return AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

int DpiFunctions::systemMetric(int index, int dpi) const
{
    if (present()) {
        return getSystemMetricsForDpiEntry(index, static_cast<UINT>(dpi));
    }
    return GetSystemMetrics(index);
}

void initDpiFunctions()
{
    dpiFunctions();
}

const DpiFunctions& dpiFunctions()
{
    // A function-local static is initialised once, even when first calls run concurrently, and the
    // result never changes afterwards.
    static const DpiFunctions found = DpiFunctions::probe(isWindows10OrLater());
    return found;
}

int windowDpi(HWND window)
{
    return dpiFunctions().windowDpi(window);
}

}
