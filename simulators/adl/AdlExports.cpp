// The entry points of the simulated ADL, exported by name as the real
// library's are (adl.def), and the DLL's entry point.

#include "simulators/adl/AdlSimulator.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace {

// Lives from the DLL's load to its unload: every load starts from the
// scenario afresh, as a restarted driver would.
std::unique_ptr<AdlSimulator> simulator;

}

extern "C" {

int __cdecl ADL_Main_Control_Create(AdlAllocate callback, int enumConnectedAdapters)
{
    return simulator->mainControlCreate(callback, enumConnectedAdapters);
}

int __cdecl ADL_Main_Control_Destroy()
{
    return simulator->mainControlDestroy();
}

int __cdecl ADL_Adapter_NumberOfAdapters_Get(int* count)
{
    return simulator->numberOfAdaptersGet(count);
}

int __cdecl ADL_Adapter_AdapterInfo_Get(AdlAdapterInfo* info, int inputSize)
{
    return simulator->adapterInfoGet(info, inputSize);
}

int __cdecl ADL_Display_DisplayInfo_Get(int adapterIndex, int* count, AdlDisplayInfo** info, int forceDetect)
{
    return simulator->displayInfoGet(adapterIndex, count, info, forceDetect);
}

int __cdecl ADL_Display_EdidData_Get(int adapterIndex, int displayIndex, void* edidData)
{
    return simulator->edidDataGet(adapterIndex, displayIndex, edidData);
}

int __cdecl ADL_Display_DDCBlockAccess_Get(int adapterIndex, int displayIndex, int option, int commandIndex,
                                           int sendSize, char* sendData, int* receiveSize, char* receiveData)
{
    return simulator->ddcBlockAccessGet(adapterIndex, displayIndex, option, commandIndex, sendSize, sendData,
                                        receiveSize, receiveData);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        SimulatorSetup setup("adl");
        if (setup.scenario) {
            setup.hideExports(instance, setup.scenario->adl.missingExports);
        }
        simulator = std::make_unique<AdlSimulator>(std::move(setup));
    } else if (reason == DLL_PROCESS_DETACH) {
        simulator.reset();
    }
    return TRUE;
}
}
