#pragma once

#include <cstddef>
#include <cstdint>

// ADL's published record layouts, as the simulated library fills them. They
// are the same on i686 and x86_64: ints and chars only.

// ADL_MAIN_MALLOC_CALLBACK: the caller's allocator for arrays ADL hands out.
using AdlAllocate = void*(__stdcall*)(int);

struct AdlAdapterInfo {
    std::int32_t iSize;
    std::int32_t iAdapterIndex;
    char strUDID[256];
    std::int32_t iBusNumber;
    std::int32_t iDeviceNumber;
    std::int32_t iFunctionNumber;
    std::int32_t iVendorID;
    char strAdapterName[256];
    char strDisplayName[256];
    std::int32_t iPresent;
    std::int32_t iExist;
    char strDriverPath[256];
    char strDriverPathExt[256];
    char strPNPString[256];
    std::int32_t iOSDisplayIndex;
};
static_assert(sizeof(AdlAdapterInfo) == 1572);
static_assert(offsetof(AdlAdapterInfo, iAdapterIndex) == 4);
static_assert(offsetof(AdlAdapterInfo, strDriverPathExt) == 1056);

struct AdlDisplayInfo {
    std::int32_t iDisplayLogicalIndex;
    std::int32_t iDisplayPhysicalIndex;
    std::int32_t iDisplayLogicalAdapterIndex;
    std::int32_t iDisplayPhysicalAdapterIndex;
    char strDisplayName[256];
    char strDisplayManufacturerName[256];
    // Type, output, connector and info flags: never filled here.
    std::uint8_t unused[24];
};
static_assert(sizeof(AdlDisplayInfo) == 552);
static_assert(offsetof(AdlDisplayInfo, iDisplayLogicalIndex) == 0);
