#pragma once

#include <windows.h>

#include <vector>

// Answers, while it lives, what the toolkit asks the system about the DPI
// and the appearance, so that one Wine session at 96 dpi without dark mode
// or high contrast can stand for every Windows 10 set-up. The toolkit looks
// its DPI and dark-mode entry points up once per process; the answers are
// put in place for the whole test run before any window exists, and report
// the real system until a test says otherwise. Wine keeps drawing window
// frames at the session's DPI, so frames are measured at that DPI. One
// object at a time.
class SystemOverrides {
public:
    SystemOverrides();
    SystemOverrides(const SystemOverrides&) = delete;
    SystemOverrides& operator=(const SystemOverrides&) = delete;
    ~SystemOverrides();

    // The DPI every window reports from now on; 0 for the real one.
    void setDpi(int dpi);
    // Whether the user's setting asks applications for the dark appearance.
    void setDarkApps(bool dark);
    // High contrast with Windows 10's "High Contrast Black" colours, or the
    // session's own colours without it. Changing the colours tells every
    // window; the new state is in force only once that has been handled,
    // so that a test sees the reaction to its own message alone.
    void setHighContrast(bool on);

private:
    std::vector<int> colorIndices;
    std::vector<COLORREF> sessionColors;
};
