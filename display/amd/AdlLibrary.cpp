/*
 * Loads ADL, resolves every entry point the back end uses and opens the session, handing out an
 * instance only when all of that worked. The destructor closes the session only when it was
 * opened.
 */
#include "display/amd/AdlLibrary.h"

#include <cstdlib>

namespace {

// ADL allocates the arrays it hands out through this; the caller releases
// them with free.
void* __stdcall allocate(int size)
{
    // A request of zero or a negative size gets null rather than whatever malloc(0) returns.
    return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
}

// ADL_Main_Control_Create's second argument: list only adapters that exist.
constexpr int connectedAdaptersOnly = 1;

}

AdlLibrary::AdlLibrary()
    : module({L"atiadlxx.dll", L"atiadlxy.dll"})
{
}

AdlLibrary::~AdlLibrary()
{
    if (created) {
        mainControlDestroy();
    }
}

std::unique_ptr<AdlLibrary> AdlLibrary::load()
{
    // new rather than make_unique, because the constructor is private.
    std::unique_ptr<AdlLibrary> library(new AdlLibrary());
    // A module that did not load tests false here; resolution stops at the first missing symbol.
    if (!library->module || !library->resolveEntryPoints()) {
        return nullptr;
    }
    // Returning null here destroys the instance with created still false, so no destroy call is
    // made for a session that never opened.
    if (library->mainControlCreate(allocate, connectedAdaptersOnly) != ok) {
        return nullptr;
    }
    library->created = true;
    return library;
}

bool AdlLibrary::resolveEntryPoints()
{
    return module.resolve(mainControlCreate, "ADL_Main_Control_Create")
        && module.resolve(numberOfAdaptersGet, "ADL_Adapter_NumberOfAdapters_Get")
        && module.resolve(adapterInfoGet, "ADL_Adapter_AdapterInfo_Get")
        && module.resolve(displayInfoGet, "ADL_Display_DisplayInfo_Get")
        && module.resolve(edidDataGet, "ADL_Display_EdidData_Get")
        && module.resolve(ddcBlockAccessGet, "ADL_Display_DDCBlockAccess_Get")
        && module.resolve(mainControlDestroy, "ADL_Main_Control_Destroy");
}
