/*
 * Collects top-level windows through EnumWindows, which hands each one to collectWindow along with
 * a Search that holds the process filter and the windows found so far; waitForWindow repeats that
 * scan until a window passes its test.
 */
#include "TopLevelWindows.h"

namespace {

constexpr DWORD pollInterval = 100;

struct Search {
    DWORD processId = 0;
    std::vector<ProgramWindow> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM lParam)
{
    auto& search = *reinterpret_cast<Search*>(lParam);
    const ProgramWindow candidate(window);
    // A process id of 0 keeps every window.
    if (search.processId == 0 || candidate.processId() == search.processId) {
        search.found.push_back(candidate);
    }
    return TRUE;
}

}

std::vector<ProgramWindow> topLevelWindows(DWORD processId)
{
    Search search{processId, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<ProgramWindow> waitForWindow(DWORD processId, HANDLE process, DWORD timeout,
                                           const std::function<bool(const ProgramWindow&)>& wanted)
{
    const ULONGLONG deadline = GetTickCount64() + timeout;
    for (;;) {
        for (const ProgramWindow& window : topLevelWindows(processId)) {
            if (wanted(window)) {
                return window;
            }
        }
        // The check comes after a full scan, so a timeout of 0 still looks once, and a matching
        // window wins over a process that has already ended.
        if (GetTickCount64() >= deadline || (process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0)) {
            return std::nullopt;
        }
        Sleep(pollInterval);
    }
}
