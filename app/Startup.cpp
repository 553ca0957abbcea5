#include "app/Startup.h"

#include "app/MainLoop.h"
#include "display/DisplayList.h"
#include "procedures/DisplaySearch.h"

#include <windows.h>

namespace {

int runOrRaise(const BackendsFactory& makeBackends, std::shared_ptr<MonitorKeyStore> monitorKeys)
{
    auto displays = std::make_unique<DisplayList>(makeBackends());
    DisplaySearch::run(*displays);
    return runMainLoop(std::move(displays), std::move(monitorKeys));
}

}

int runProgram(const BackendsFactory& makeBackends, std::shared_ptr<MonitorKeyStore> monitorKeys)
{
    try {
        return runOrRaise(makeBackends, std::move(monitorKeys));
    } catch (const wchar_t* failure) {
        // The list and the window are gone by now: the box shows no window
        // that could be clicked while it waits.
        MessageBoxW(nullptr, failure, L"Error", MB_ICONERROR);
        return 1;
    }
}
