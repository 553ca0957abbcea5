/*
 * Finds the uxtheme dark-mode entry points once per process. probe checks the Windows version
 * through a replaceable System, reads the real build numbers from ntdll, and only then looks the
 * ordinals up. darkMode caches the result in a function-local static, and initDarkMode only forces
 * that first lookup.
 */
#include "ui/DarkMode.h"

#include "ui/SystemEntryPoint.h"
#include "ui/WindowsVersion.h"

namespace UI {

namespace {

constexpr DWORD buildNumberMask = 0x0FFFFFFF;
constexpr DWORD firstDarkModeBuild = 17763;
constexpr WORD shouldUseDarkOrdinal = 132;
constexpr WORD setAppModeOrdinal = 135;

DarkMode uxthemeEntryPoints()
{
    return DarkMode(
        systemEntryPoint<DarkMode::ShouldUseDarkFunction>(L"uxtheme.dll", MAKEINTRESOURCEA(shouldUseDarkOrdinal)),
        systemEntryPoint<DarkMode::SetAppModeFunction>(L"uxtheme.dll", MAKEINTRESOURCEA(setAppModeOrdinal)));
}

}

DarkMode::DarkMode(ShouldUseDarkFunction shouldUseDarkFound, SetAppModeFunction setAppModeFound)
{
    // One entry point without the other leaves both null, so present() needs to test only one of
    // them.
    if (shouldUseDarkFound && setAppModeFound) {
        shouldUseDarkEntry = shouldUseDarkFound;
        setAppModeEntry = setAppModeFound;
    }
}

DarkMode::System DarkMode::liveSystem()
{
    return {
        isWindows10OrLater,
        [] { return systemEntryPoint<GetVersionNumbersFunction>(L"ntdll.dll", "RtlGetNtVersionNumbers"); },
        uxthemeEntryPoints,
    };
}

DarkMode DarkMode::probe(const System& system)
{
    if (!system.windows10OrLater()) {
        return {};
    }
    GetVersionNumbersFunction versionNumbers = system.versionNumbers();
    if (!versionNumbers) {
        return {};
    }
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    versionNumbers(&major, &minor, &build);
    if (!supported(major, minor, build)) {
        return {};
    }
    return system.entryPoints();
}

bool DarkMode::supported(DWORD major, DWORD minor, DWORD build)
{
    // A major version other than 10 decides the answer alone: above 10 passes.
    if (major != 10) {
        return major > 10;
    }
    // Within 10, a later minor passes; otherwise the masked build decides, so 17763 passes and
    // 17134 fails.
    return minor > 0 || (build & buildNumberMask) >= firstDarkModeBuild;
}

bool DarkMode::present() const
{
    return shouldUseDarkEntry != nullptr;
}

bool DarkMode::shouldUseDark() const
{
    return present() && shouldUseDarkEntry() != 0;
}

void DarkMode::setAppMode(int mode) const
{
    if (present()) {
        setAppModeEntry(mode);
    }
}

void initDarkMode()
{
    darkMode();
}

const DarkMode& darkMode()
{
    // Static initialization runs the probe exactly once, even when the first calls come from
    // several threads.
    static const DarkMode found = DarkMode::probe(DarkMode::liveSystem());
    return found;
}

}
