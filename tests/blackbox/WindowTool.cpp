// Lets a shell script wait for the program's window and close it the way a
// user would, in a Wine prefix where nothing else runs:
//   oskal_window_tool wait SECONDS   exit 0 when the main window is shown,
//                                    3 when an "Error" box is (its text on
//                                    stdout), 1 when neither within SECONDS
//   oskal_window_tool close          WM_CLOSE to the main window, or OK on
//                                    the error box; exit 1 when neither is
#include "TopLevelWindows.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr int shown = 0;
constexpr int notFound = 1;
constexpr int usage = 2;
constexpr int errorShown = 3;

bool isMainWindow(const ProgramWindow& window)
{
    return window.isVisible() && window.className() == L"MainWindow";
}

bool isErrorBox(const ProgramWindow& window)
{
    return window.isVisible() && window.isMessageBox() && window.text() == L"Error";
}

bool isProgramWindow(const ProgramWindow& window)
{
    return isMainWindow(window) || isErrorBox(window);
}

int waitForProgram(DWORD seconds)
{
    const std::optional<ProgramWindow> window = waitForWindow(0, nullptr, seconds * 1000, isProgramWindow);
    if (!window) {
        return notFound;
    }
    if (isMainWindow(*window)) {
        return shown;
    }
    std::wprintf(L"Error: %ls\n", window->messageBoxText().c_str());
    return errorShown;
}

int closeProgram()
{
    for (const ProgramWindow& window : topLevelWindows(0)) {
        if (isMainWindow(window)) {
            return window.post(WM_CLOSE) ? shown : notFound;
        }
        if (isErrorBox(window)) {
            return window.answerMessageBox() ? shown : notFound;
        }
    }
    return notFound;
}

}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"wait") == 0) {
        return waitForProgram(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    }
    if (argc == 2 && std::wcscmp(argv[1], L"close") == 0) {
        return closeProgram();
    }
    std::fwprintf(stderr, L"usage: oskal_window_tool wait SECONDS | close\n");
    return usage;
}
