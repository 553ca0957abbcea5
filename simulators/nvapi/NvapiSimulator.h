#pragma once

#include "simulators/common/SimulatorSetup.h"
#include "simulators/nvapi/NvapiRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The simulated NVAPI behind nvapi.dll / nvapi64.dll. Each operation checks
// its request as NVAPI does (handles, structure versions, fields), answers
// with an NVAPI status, and logs the call with its arguments and the answer.
class NvapiSimulator {
public:
    explicit NvapiSimulator(SimulatorSetup setup);

    // address is the entry point for the interface ID, or null for an ID
    // this library does not know; name is what the log calls it.
    void* queryInterface(std::uint32_t id, const char* name, void* address) const;
    int initialize();
    int unload();
    int enumPhysicalGpus(NvapiGpuHandle* handles, std::uint32_t* count);
    int getConnectedOutputs(NvapiGpuHandle gpu, std::uint32_t* mask);
    int getEdid(NvapiGpuHandle gpu, std::uint32_t outputId, void* edid);
    int i2cRead(NvapiGpuHandle gpu, NvapiI2cInfo* info);
    int i2cWrite(NvapiGpuHandle gpu, NvapiI2cInfo* info);

private:
    struct Refusal {
        int status;
        std::string reason;
    };

    // Refuses a call before a session is open or when the scenario fails it.
    std::optional<Refusal> gate(const char* entry) const;
    std::optional<Refusal> injected(const char* entry) const;
    std::optional<Refusal> checkI2cRequest(const Scenario::Gpu& gpu, const NvapiI2cInfo& info, bool read) const;
    int i2cTransfer(const char* entry, NvapiGpuHandle gpu, NvapiI2cInfo* info, bool read);
    int answer(const std::string& call, int status, const std::string& reason = {}) const;
    int answer(const std::string& call, const Refusal& refusal) const;
    Scenario::Gpu* findGpu(NvapiGpuHandle handle);
    std::string gpuText(NvapiGpuHandle handle);
    std::uint32_t outputsOf(const Scenario::Gpu& gpu) const;
    std::vector<SimDisplay*> displays();

    SimulatorSetup setup;
    Scenario::Nvapi nvapi;
    bool initialised = false;
};
