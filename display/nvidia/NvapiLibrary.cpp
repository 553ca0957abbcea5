/*
 * Loads NVAPI and fills its entry points. The constructor loads the module, then load() resolves
 * nvapi_QueryInterface, asks it for each entry point by ID and calls NvAPI_Initialize. created is
 * set only after that succeeds, so the destructor owes NvAPI_Unload only to a session that
 * started.
 */
#include "display/nvidia/NvapiLibrary.h"

namespace {

// NVAPI's published interface IDs.
constexpr unsigned int initializeId = 0x0150E828;
constexpr unsigned int enumPhysicalGpusId = 0xE5AC921F;
constexpr unsigned int getConnectedOutputsId = 0x1730BFC9;
constexpr unsigned int getEdidId = 0x37D32E69;
constexpr unsigned int i2cReadId = 0x2FDE12C5;
constexpr unsigned int i2cWriteId = 0xE812EB07;
constexpr unsigned int unloadId = 0xD22BDD7E;

}

NvapiLibrary::NvapiLibrary()
    : module({L"nvapi.dll", L"nvapi64.dll"})
{
}

NvapiLibrary::~NvapiLibrary()
{
    if (created) {
        unload();
    }
}

// Built with new because the constructor is private. On either null return the instance is
// destroyed with created still false, so the module is freed without NvAPI_Unload.
std::unique_ptr<NvapiLibrary> NvapiLibrary::load()
{
    std::unique_ptr<NvapiLibrary> library(new NvapiLibrary());
    if (!library->module || !library->resolveEntryPoints()) {
        return nullptr;
    }
    if (library->initialize() != ok) {
        return nullptr;
    }
    library->created = true;
    return library;
}

bool NvapiLibrary::resolveEntryPoints()
{
    // The && chain stops at the first ID that yields no function, and that fails load().
    return module.resolve(queryInterface, "nvapi_QueryInterface") && query(initialize, initializeId)
        && query(enumPhysicalGpus, enumPhysicalGpusId) && query(getConnectedOutputs, getConnectedOutputsId)
        && query(getEdid, getEdidId) && query(i2cRead, i2cReadId) && query(i2cWrite, i2cWriteId)
        && query(unload, unloadId);
}

template <class Function>
bool NvapiLibrary::query(Function& entry, unsigned int id) const
{
    entry = reinterpret_cast<Function>(queryInterface(id));
    return entry != nullptr;
}
