/*
 * Gives the toolkit made-up answers about DPI, dark mode, high contrast and the Windows version,
 * while leaving every other system call alone. A gtest global environment puts two import hooks in
 * place before any test runs: one on GetProcAddress, which hands out the answer functions below
 * and keeps the real pointers they forward to, and one on SystemParametersInfoW, which answers the
 * high-contrast query. Every answer reads the file-scope state at each call, and only the
 * SystemOverrides setters change that state. Turning high contrast on or off also swaps the
 * session's system colours, using the colours saved by the constructor.
 */
#include "SystemOverrides.h"

#include "ui/support/ImportHook.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// uxtheme entry points requested by ordinal rather than by name; answerProcAddress compares the
// low word of the requested name with these.
constexpr WORD shouldUseDarkOrdinal = 132;
constexpr WORD setAppModeOrdinal = 135;
// Windows 10 22H2, which has the dark-mode entry points.
constexpr DWORD windows10Build = 19045;

// Pairs of system colour index and colour. The constructor and setHighContrast read this table in
// the same order, so the colours always line up with colorIndices position by position.
constexpr std::pair<int, COLORREF> highContrastBlack[] = {
    {COLOR_WINDOW, RGB(0, 0, 0)},        {COLOR_WINDOWTEXT, RGB(255, 255, 255)}, {COLOR_BTNFACE, RGB(0, 0, 0)},
    {COLOR_BTNTEXT, RGB(255, 255, 255)}, {COLOR_HIGHLIGHT, RGB(26, 235, 255)},   {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},  {COLOR_HOTLIGHT, RGB(255, 255, 0)},
};

// Zero or less means that the real DPI is reported.
int forcedDpi = 0;
bool darkApps = false;
bool highContrast = false;
// Set only when the toolkit looks the function up through the hooked GetProcAddress; the answer
// function is handed out only once this is non-null, because it calls through it.
GetDpiForWindowFunction realDpiForWindow = nullptr;
AdjustWindowRectFunction realAdjustWindowRect = nullptr;
// Created in the environment's SetUp and released in TearDown; answerProcAddress and
// answerParametersInfo take their real functions from these hooks.
std::unique_ptr<ImportHook> procAddressHook;
std::unique_ptr<ImportHook> parametersHook;

template <class Function>
FARPROC asProcAddress(Function function)
{
    // The detour through a plain function-pointer type makes this a cast between function-pointer
    // types, since FARPROC is itself a function pointer.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

UINT WINAPI answerDpiForWindow(HWND window)
{
    // For example, after setDpi(144) every window reports 144; after setDpi(0) the call goes to
    // the real function.
    return forcedDpi > 0 ? static_cast<UINT>(forcedDpi) : realDpiForWindow(window);
}

// Wine draws every frame at the session's DPI, whatever a window reports:
// the frame is measured at that DPI, so that a client area comes out as
// large as asked for.
BOOL WINAPI answerAdjustWindowRect(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi)
{
    if (forcedDpi > 0) {
        const HDC screen = GetDC(nullptr);
        // The screen's LOGPIXELSX is the session's DPI. It replaces whatever DPI the caller
        // passed, but only while a DPI is forced.
        dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    return realAdjustWindowRect(rect, style, menu, exStyle, dpi);
}

BOOLEAN WINAPI answerShouldUseDark()
{
    return darkApps;
}

// Returns the requested mode and records nothing, so the process's real mode is never changed.
int WINAPI answerSetAppMode(int mode)
{
    return mode;
}

// Reports version 10.0 with the build in the constant above, whatever version Wine itself reports.
void WINAPI answerVersionNumbers(DWORD* major, DWORD* minor, DWORD* build)
{
    *major = 10;
    *minor = 0;
    *build = windows10Build;
}

FARPROC WINAPI answerProcAddress(HMODULE module, LPCSTR name)
{
    const auto original = procAddressHook->original<decltype(&GetProcAddress)>();
    // An ordinal arrives in the low word of name, not as a string, so it is handled before any
    // strcmp, which would otherwise read from that small integer as an address.
    if (IS_INTRESOURCE(name)) {
        // Ordinals are intercepted only for uxtheme; any other module's ordinals pass straight
        // through.
        if (module == GetModuleHandleW(L"uxtheme.dll")) {
            const auto ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
            if (ordinal == shouldUseDarkOrdinal) {
                return asProcAddress(&answerShouldUseDark);
            }
            if (ordinal == setAppModeOrdinal) {
                return asProcAddress(&answerSetAppMode);
            }
        }
        return original(module, name);
    }
    // Names are matched whatever module is asked, and the real function is looked up in that
    // module.
    if (std::strcmp(name, "GetDpiForWindow") == 0) {
        realDpiForWindow =
            reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(original(module, name)));
        // If the real function is missing, null is returned so that the caller sees the function
        // as absent rather than getting an answer that would call null.
        return realDpiForWindow ? asProcAddress(&answerDpiForWindow) : nullptr;
    }
    if (std::strcmp(name, "AdjustWindowRectExForDpi") == 0) {
        realAdjustWindowRect =
            reinterpret_cast<AdjustWindowRectFunction>(reinterpret_cast<void (*)()>(original(module, name)));
        return realAdjustWindowRect ? asProcAddress(&answerAdjustWindowRect) : nullptr;
    }
    if (std::strcmp(name, "RtlGetNtVersionNumbers") == 0) {
        // Nothing real is looked up here, because the answer never forwards the call.
        return asProcAddress(&answerVersionNumbers);
    }
    return original(module, name);
}

BOOL WINAPI answerParametersInfo(UINT action, UINT parameter, PVOID data, UINT update)
{
    // Only the high-contrast query with a buffer is answered: the feature is always reported
    // available, and on only while highContrast is set. All other fields of the structure are left
    // as they were, and every other action is forwarded.
    if (action == SPI_GETHIGHCONTRAST && data) {
        auto* answer = static_cast<HIGHCONTRASTW*>(data);
        answer->dwFlags = highContrast ? HCF_HIGHCONTRASTON | HCF_AVAILABLE : HCF_AVAILABLE;
        answer->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    return parametersHook->original<decltype(&SystemParametersInfoW)>()(action, parameter, data, update);
}

class OverridesEnvironment : public testing::Environment {
public:
    // GetProcAddress is hooked first. Because the environment is registered at static
    // initialisation, these hooks exist before any test creates a window.
    void SetUp() override
    {
        procAddressHook =
            std::make_unique<ImportHook>("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&answerProcAddress));
        parametersHook = std::make_unique<ImportHook>("user32.dll", "SystemParametersInfoW",
                                                      reinterpret_cast<void*>(&answerParametersInfo));
    }
    // The hooks are released in the reverse order of their creation.
    void TearDown() override
    {
        parametersHook.reset();
        procAddressHook.reset();
    }
};

// gtest takes ownership of the environment; the pointer exists only so that the registration runs
// during static initialisation.
const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new OverridesEnvironment);

}

SystemOverrides::SystemOverrides()
{
    // Saves the colour the session has for each index now, so that turning high contrast off can
    // put the same colours back.
    for (const auto& [index, color] : highContrastBlack) {
        colorIndices.push_back(index);
        sessionColors.push_back(GetSysColor(index));
    }
}

SystemOverrides::~SystemOverrides()
{
    // Puts all three overrides back, so the next test starts from the real system. Restoring the
    // colours comes first, while the colour change can still be handled.
    setHighContrast(false);
    setDarkApps(false);
    setDpi(0);
}

void SystemOverrides::setDpi(int dpi)
{
    forcedDpi = dpi;
}

void SystemOverrides::setDarkApps(bool dark)
{
    darkApps = dark;
}

void SystemOverrides::setHighContrast(bool on)
{
    // A repeated call does nothing, so no colour change is broadcast.
    if (on == highContrast) {
        return;
    }
    // Starts from the saved session colours; when turning high contrast on, these are replaced by
    // the table's colours in table order.
    std::vector<COLORREF> colors = sessionColors;
    if (on) {
        colors.clear();
        for (const auto& entry : highContrastBlack) {
            colors.push_back(entry.second);
        }
    }
    // SetSysColors sends WM_SYSCOLORCHANGE to the windows. highContrast changes only after the
    // pump, so while that message is handled, SPI_GETHIGHCONTRAST still reports the previous
    // state.
    SetSysColors(static_cast<int>(colorIndices.size()), colorIndices.data(), colors.data());
    pumpMessages();
    highContrast = on;
}
