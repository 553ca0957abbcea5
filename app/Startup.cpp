#include "app/Startup.h"

#include "app/MainLoop.h"
#include "display/DisplayList.h"

#include <windows.h>

namespace {

int runOrRaise(const BackendsFactory& makeBackends)
{
    auto displays = std::make_unique<DisplayList>(makeBackends());
    if (!displays->refresh()) {
        throw L"No compatible GPUs found.";
    }
    if (displays->entries.empty()) {
        throw L"No compatible displays found.";
    }
    return runMainLoop(std::move(displays));
}

}

int runProgram(const BackendsFactory& makeBackends)
{
    try {
        return runOrRaise(makeBackends);
    } catch (const wchar_t* failure) {
        // The list and the window are gone by now: the box shows no window
        // that could be clicked while it waits.
        MessageBoxW(nullptr, failure, L"Error", MB_ICONERROR);
        return 1;
    }
}
