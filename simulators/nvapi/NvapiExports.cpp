// The simulated NVAPI's one named export and the entry points it hands out
// by interface ID, and the DLL's entry point.

#include "simulators/nvapi/NvapiSimulator.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Lives from the DLL's load to its unload: every load starts from the
// scenario afresh, as a restarted driver would.
std::unique_ptr<NvapiSimulator> simulator;

int __cdecl initialize()
{
    // These wrappers assume DllMain built simulator on attach; they only forward each call, giving
    // the exported pointer its __cdecl calling convention.
    return simulator->initialize();
}

int __cdecl unload()
{
    return simulator->unload();
}

int __cdecl enumPhysicalGpus(NvapiGpuHandle* handles, std::uint32_t* count)
{
    return simulator->enumPhysicalGpus(handles, count);
}

int __cdecl getConnectedOutputs(NvapiGpuHandle gpu, std::uint32_t* mask)
{
    return simulator->getConnectedOutputs(gpu, mask);
}

int __cdecl getEdid(NvapiGpuHandle gpu, std::uint32_t outputId, void* edid)
{
    return simulator->getEdid(gpu, outputId, edid);
}

int __cdecl i2cRead(NvapiGpuHandle gpu, NvapiI2cInfo* info)
{
    return simulator->i2cRead(gpu, info);
}

int __cdecl i2cWrite(NvapiGpuHandle gpu, NvapiI2cInfo* info)
{
    return simulator->i2cWrite(gpu, info);
}

// Pairs an interface ID with the name the log uses and the wrapper handed out for it.
struct Interface {
    std::uint32_t id;
    const char* name;
    void* entry;
};

// NVAPI's published interface IDs.
const Interface interfaces[] = {
    {0x0150E828, "NvAPI_Initialize", reinterpret_cast<void*>(&initialize)},
    {0xD22BDD7E, "NvAPI_Unload", reinterpret_cast<void*>(&unload)},
    {0xE5AC921F, "NvAPI_EnumPhysicalGPUs", reinterpret_cast<void*>(&enumPhysicalGpus)},
    {0x1730BFC9, "NvAPI_GPU_GetConnectedOutputs", reinterpret_cast<void*>(&getConnectedOutputs)},
    {0x37D32E69, "NvAPI_GPU_GetEDID", reinterpret_cast<void*>(&getEdid)},
    {0x2FDE12C5, "NvAPI_I2CRead", reinterpret_cast<void*>(&i2cRead)},
    {0xE812EB07, "NvAPI_I2CWrite", reinterpret_cast<void*>(&i2cWrite)},
};

}

extern "C" {

void* __cdecl nvapi_QueryInterface(unsigned int id)
{
    // A known ID passes its name and wrapper, which the simulator may still withhold; an ID not in
    // the table falls through with neither, so it is logged as unknown and answered with null.
    for (const Interface& known : interfaces) {
        if (known.id == id) {
            return simulator->queryInterface(id, known.name, known.entry);
        }
    }
    return simulator->queryInterface(id, nullptr, nullptr);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Exports the scenario lists as missing are hidden before the simulator exists; with no
        // readable scenario nothing is hidden and the setup keeps its error.
        SimulatorSetup setup("nvapi");
        if (setup.scenario) {
            setup.hideExports(instance, setup.scenario->nvapi.missingExports);
        }
        simulator = std::make_unique<NvapiSimulator>(std::move(setup));
    } else if (reason == DLL_PROCESS_DETACH) {
        // Destroying the simulator on detach makes the next attach read the scenario afresh.
        simulator.reset();
    }
    return TRUE;
}
}
