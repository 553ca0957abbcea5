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
// the faults to inject. Both libraries read the same scenario, each its part;
// the Linux test bed reads the kernel's part.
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

    // An I2C adapter as the Linux kernel shows it: /sys/bus/i2c's i2c-N and,
    // with the i2c-dev module, /dev/i2c-N.
    struct I2cAdapter {
        explicit I2cAdapter(int adapterNumber)
            : number(adapterNumber)
            , devices(adapterNumber, "i2c-" + std::to_string(adapterNumber))
        {
        }

        int number;
        // The errno name I2C_RDWR answers with ("EINVAL", "EOPNOTSUPP"), as
        // some versions of NVIDIA's driver do; empty when it works.
        std::string rdwrRefusal;
        // No /dev/i2c-N, as when the i2c-dev module is not loaded.
        bool noNode = false;
        // /dev/i2c-N opens only for root.
        bool rootOnly = false;
        // The card whose PCI function the adapter hangs below without any
        // connector linking it, as NVIDIA's driver puts its adapters.
        std::optional<int> belowCard;
        // What answers on the bus: a monitor, or on a mainboard's SMBus a
        // memory module's SPD EEPROM.
        SimDisplay devices;
    };

    // A DRM connector, card<N>-<name> under /sys/class/drm.
    struct Connector {
        std::string name;
        bool connected = true;
        // The adapter its ddc link names.
        std::optional<int> ddc;
        // The adapter whose i2c-N folder sits inside the connector's, as
        // i915 puts a DisplayPort AUX channel's.
        std::optional<int> innerAdapter;
        // The adapter whose monitor's EDID the connector's edid file holds,
        // the kernel's copy from when the monitor was connected; -1 for an
        // empty file; none for no file.
        std::optional<int> kernelEdidFrom;
    };

    struct Card {
        int number = 0;
        // The kernel driver that the card's device/driver link names.
        std::string driver;
        std::vector<Connector> connectors;
    };

    struct Kernel {
        std::vector<I2cAdapter> adapters;
        std::vector<Card> cards;
    };

    Adl adl;
    Nvapi nvapi;
    Kernel kernel;
};
