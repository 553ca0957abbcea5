#pragma once

#include "display/system_drivers/SystemModule.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The AMD Display Library (ADL), loaded at run time: the module, its entry
// points and the open ADL session. An instance exists only when every entry
// point resolved and ADL_Main_Control_Create succeeded; destroying it closes
// the session and unloads the module.
class AdlLibrary {
public:
    // ADL_OK: the one status of every entry point that means success.
    static constexpr int ok = 0;

    // ADL's AdapterInfo, reduced to the two fields read here. ADL lays it
    // out with ints and chars only, so it is the same on i686 and x86_64.
    struct AdapterInfo {
        std::int32_t size;
        std::int32_t adapterIndex;
        char before[1048];
        // NUL-terminated when the library behaves.
        char driverPathExt[256];
        char after[260];
    };

    // ADL's ADLDisplayInfo, reduced to displayID.iDisplayLogicalIndex.
    struct DisplayInfo {
        std::int32_t logicalIndex;
        char after[548];
    };

    // ADL_MAIN_MALLOC_CALLBACK.
    using Allocate = void*(__stdcall*)(int size);
    using MainControlCreate = int(__cdecl*)(Allocate callback, int enumConnectedAdapters);
    using NumberOfAdaptersGet = int(__cdecl*)(int* count);
    using AdapterInfoGet = int(__cdecl*)(AdapterInfo* info, int inputSize);
    using DisplayInfoGet = int(__cdecl*)(int adapterIndex, int* count, DisplayInfo** info, int forceDetect);
    using EdidDataGet = int(__cdecl*)(int adapterIndex, int displayIndex, void* edidData);
    using DdcBlockAccessGet = int(__cdecl*)(int adapterIndex, int displayIndex, int option, int commandIndex,
                                            int sendSize, char* sendData, int* receiveSize, char* receiveData);
    using MainControlDestroy = int(__cdecl*)();

    // Loads atiadlxx.dll, else atiadlxy.dll, and opens the session; null
    // when any step fails.
    static std::unique_ptr<AdlLibrary> load();

    ~AdlLibrary();
    AdlLibrary(const AdlLibrary&) = delete;
    AdlLibrary& operator=(const AdlLibrary&) = delete;

    MainControlCreate mainControlCreate = nullptr;
    NumberOfAdaptersGet numberOfAdaptersGet = nullptr;
    AdapterInfoGet adapterInfoGet = nullptr;
    DisplayInfoGet displayInfoGet = nullptr;
    // Required for the library to count as usable, never called.
    EdidDataGet edidDataGet = nullptr;
    DdcBlockAccessGet ddcBlockAccessGet = nullptr;
    MainControlDestroy mainControlDestroy = nullptr;

private:
    AdlLibrary();
    bool resolveEntryPoints();

    SystemModule module;
    // ADL_Main_Control_Create succeeded: ADL_Main_Control_Destroy is owed.
    bool created = false;
};

static_assert(sizeof(AdlLibrary::AdapterInfo) == 1572);
static_assert(offsetof(AdlLibrary::AdapterInfo, adapterIndex) == 4);
static_assert(offsetof(AdlLibrary::AdapterInfo, driverPathExt) == 1056);
static_assert(sizeof(AdlLibrary::DisplayInfo) == 552);
static_assert(offsetof(AdlLibrary::DisplayInfo, logicalIndex) == 0);
