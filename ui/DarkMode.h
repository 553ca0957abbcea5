#pragma once

#include <windows.h>

#include <functional>

namespace UI {

// The two undocumented uxtheme.dll entry points behind the dark appearance of
// Win32 applications, exported by ordinal only from Windows 10 1809 (build
// 17763) on. Either both are present or neither is.
class DarkMode {
public:
    // uxtheme.dll ordinal 132: true when the user's setting asks applications
    // for the dark appearance. The result is a one-byte boolean.
    using ShouldUseDarkFunction = BOOLEAN(WINAPI*)();
    // uxtheme.dll ordinal 135: sets the process's appearance mode
    // (followSystem, forceDark or forceLight) and answers the previous one.
    using SetAppModeFunction = int(WINAPI*)(int mode);
    // ntdll.dll "RtlGetNtVersionNumbers", undocumented: the real version
    // numbers, whatever the manifest lets the version functions report.
    using GetVersionNumbersFunction = void(WINAPI*)(DWORD* major, DWORD* minor, DWORD* build);

    static constexpr int followSystem = 1;
    static constexpr int forceDark = 2;
    static constexpr int forceLight = 3;

    // What the probe asks of the running system. liveSystem() asks Windows;
    // tests answer for Windows builds they do not run on.
    struct System {
        std::function<bool()> windows10OrLater;
        // Null when ntdll has no such export.
        std::function<GetVersionNumbersFunction()> versionNumbers;
        std::function<DarkMode()> entryPoints;
    };

    // Absent: no dark appearance, no dark styling.
    DarkMode() = default;
    // Present only when both are given.
    DarkMode(ShouldUseDarkFunction shouldUseDarkFound, SetAppModeFunction setAppModeFound);

    static System liveSystem();
    // The entry points when the system is Windows 10 build 17763 or later
    // (or Windows 11 and on), else absent.
    static DarkMode probe(const System& system);
    // The build number comes with flag bits in its top four bits.
    static bool supported(DWORD major, DWORD minor, DWORD build);

    bool present() const;
    // False when absent.
    bool shouldUseDark() const;
    // Does nothing when absent.
    void setAppMode(int mode) const;

private:
    ShouldUseDarkFunction shouldUseDarkEntry = nullptr;
    SetAppModeFunction setAppModeEntry = nullptr;
};

// Probes the running system once per process; later calls do nothing.
void initDarkMode();
// What initDarkMode found (it probes first if it has not yet).
const DarkMode& darkMode();

}
