#pragma once

#include "simulators/common/SimDisplay.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the simulated vendor libraries present: adapters, GPUs, monitors and
// the faults to inject. Both libraries read the same scenario, each its part.
struct Scenario {
    struct Adapter {
        int index = 0;
        // strDriverPathExt as it is to appear in the record, 256 bytes.
        std::array<char, 256> path{};
        // ADL_Display_DisplayInfo_Get answers this status for the adapter.
        std::optional<int> listFailure;
        // ADL_Display_DisplayInfo_Get reports this many displays and no array.
        std::optional<int> nullListCount;
        std::vector<SimDisplay> displays;
    };

    struct Gpu {
        // NvAPI_GPU_GetConnectedOutputs answers this status for the GPU.
        std::optional<int> outputsFailure;
        // Reported in place of the outputs that carry a display.
        std::optional<std::uint32_t> outputs;
        std::vector<SimDisplay> displays;
    };

    struct Library {
        // Exports hidden from GetProcAddress.
        std::set<std::string> missingExports;
        // Entry point name to the status it answers instead of working.
        std::map<std::string, int> failures;
    };

    struct Adl : Library {
        // Reported by ADL_Adapter_NumberOfAdapters_Get in place of the true count.
        std::optional<int> adapterCount;
        std::vector<Adapter> adapters;
    };

    struct Nvapi : Library {
        // Interface IDs for which nvapi_QueryInterface answers null.
        std::set<std::uint32_t> missingInterfaces;
        std::vector<Gpu> gpus;
    };

    Adl adl;
    Nvapi nvapi;
};
