#pragma once

#include <windows.h>

namespace UI {

// The DPI at which every size of the toolkit is given: 100 %.
constexpr int defaultDpi = 96;

// A size given at 96 dpi, at another DPI: truncated, in int arithmetic.
constexpr int scaleForDpi(int pixels, int dpi)
{
    return pixels * dpi / defaultDpi;
}

// The per-monitor DPI functions of user32.dll, which exist from Windows 10
// 1607 on and are looked up at run time so that the program still starts on
// older systems. Either all three are present or none is.
class DpiFunctions {
public:
    // user32.dll "GetDpiForWindow" (Windows 10 1607).
    using GetDpiForWindowFunction = decltype(&::GetDpiForWindow);
    // user32.dll "AdjustWindowRectExForDpi" (Windows 10 1607).
    using AdjustWindowRectExForDpiFunction = decltype(&::AdjustWindowRectExForDpi);
    // user32.dll "GetSystemMetricsForDpi" (Windows 10 1607).
    using GetSystemMetricsForDpiFunction = decltype(&::GetSystemMetricsForDpi);

    // Absent: system-DPI functions only.
    DpiFunctions() = default;
    // Present only when all three are given.
    DpiFunctions(GetDpiForWindowFunction getDpiForWindow, AdjustWindowRectExForDpiFunction adjustWindowRectExForDpi,
                 GetSystemMetricsForDpiFunction getSystemMetricsForDpi);

    // On Windows before 10 the functions are not even looked up.
    static DpiFunctions probe(bool windows10OrLater);

    bool present() const;

    // The window's DPI; the screen's horizontal DPI when the per-monitor
    // query is absent or answers 0. Raises "GetDC failed." when the screen
    // cannot be asked.
    int windowDpi(HWND window) const;
    // Grows a client rectangle to the outer rectangle of a window without menu.
    bool adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi) const;
    // A system metric at the given DPI, or at the system DPI when absent.
    int systemMetric(int index, int dpi) const;

private:
    GetDpiForWindowFunction getDpiForWindowEntry = nullptr;
    AdjustWindowRectExForDpiFunction adjustWindowRectExForDpiEntry = nullptr;
    GetSystemMetricsForDpiFunction getSystemMetricsForDpiEntry = nullptr;
};

// Probes the running system once per process; later calls do nothing.
void initDpiFunctions();
// What initDpiFunctions found (it probes first if it has not yet).
const DpiFunctions& dpiFunctions();
// The DPI of a window through the process's DPI functions.
int windowDpi(HWND window);

}
