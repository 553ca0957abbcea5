#pragma once

#include "display/system_drivers/SystemModule.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// What a physical GPU handle points to: NVAPI's own, never looked into.
struct NvapiPhysicalGpu;

// NVIDIA's NVAPI, loaded at run time: the module, the one named export
// nvapi_QueryInterface, the entry points it handed out, and the initialised
// session. An instance exists only when every entry point was handed out and
// NvAPI_Initialize succeeded; destroying it unloads NVAPI and the module.
class NvapiLibrary {
public:
    // NVAPI_OK: the one status of every entry point that means success.
    static constexpr int ok = 0;

    // NvPhysicalGpuHandle: opaque and pointer-sized, so it is never narrowed.
    using GpuHandle = NvapiPhysicalGpu*;
    // NvAPI_EnumPhysicalGPUs fills an array of this many handles.
    static constexpr std::size_t maxPhysicalGpus = 64;

    // NV_I2C_INFO_V2, with NVAPI's natural alignment.
    struct I2cInfo {
        std::uint32_t version;
        std::uint32_t displayMask;
        std::uint8_t isDdcPort;
        std::uint8_t deviceAddress;
        std::uint8_t* registerAddress;
        std::uint32_t registerAddressSize;
        std::uint8_t* data;
        std::uint32_t size;
        // The deprecated speed field; i2cSpeedKhz carries the speed.
        std::uint32_t speed;
        // An NV_I2C_SPEED value.
        std::uint32_t speedKhz;
    };
    // NVAPI's version word: the record's own size and version 2. The size
    // differs between i686 and x86_64, so the word is computed, not copied:
    // a 64-bit caller that sends the 32-bit word is refused.
    static constexpr std::uint32_t i2cInfoVersion = sizeof(I2cInfo) | (2u << 16);

    using QueryInterface = void*(__cdecl*)(unsigned int id);
    using Initialize = int(__cdecl*)();
    using EnumPhysicalGpus = int(__cdecl*)(GpuHandle handles[maxPhysicalGpus], std::uint32_t* count);
    using GetConnectedOutputs = int(__cdecl*)(GpuHandle gpu, std::uint32_t* outputsMask);
    using GetEdid = int(__cdecl*)(GpuHandle gpu, std::uint32_t outputId, void* edid);
    using I2cTransfer = int(__cdecl*)(GpuHandle gpu, I2cInfo* info);
    using Unload = int(__cdecl*)();

    // Loads nvapi.dll, else nvapi64.dll, and initialises NVAPI; null when
    // any step fails.
    static std::unique_ptr<NvapiLibrary> load();

    ~NvapiLibrary();
    NvapiLibrary(const NvapiLibrary&) = delete;
    NvapiLibrary& operator=(const NvapiLibrary&) = delete;

    Initialize initialize = nullptr;
    EnumPhysicalGpus enumPhysicalGpus = nullptr;
    GetConnectedOutputs getConnectedOutputs = nullptr;
    // Required for the library to count as usable, never called.
    GetEdid getEdid = nullptr;
    I2cTransfer i2cRead = nullptr;
    I2cTransfer i2cWrite = nullptr;
    Unload unload = nullptr;

private:
    NvapiLibrary();
    bool resolveEntryPoints();
    template <class Function>
    bool query(Function& entry, unsigned int id) const;

    SystemModule module;
    QueryInterface queryInterface = nullptr;
    // NvAPI_Initialize succeeded: NvAPI_Unload is owed.
    bool created = false;
};

static_assert(sizeof(NvapiLibrary::I2cInfo) == (sizeof(void*) == 8 ? 56 : 36));
static_assert(offsetof(NvapiLibrary::I2cInfo, registerAddress) == (sizeof(void*) == 8 ? 16 : 12));
static_assert(offsetof(NvapiLibrary::I2cInfo, data) == (sizeof(void*) == 8 ? 32 : 20));
static_assert(offsetof(NvapiLibrary::I2cInfo, speedKhz) == (sizeof(void*) == 8 ? 48 : 32));
static_assert(sizeof(void*) == 8 || NvapiLibrary::i2cInfoVersion == 0x00020024);
static_assert(sizeof(void*) == 4 || NvapiLibrary::i2cInfoVersion == 0x00020038);
