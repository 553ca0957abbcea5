#pragma once

#include "simulators/common/SimulatorSetup.h"
#include "simulators/common/VendorSimulator.h"
#include "simulators/nvapi/NvapiRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The simulated NVAPI behind nvapi.dll / nvapi64.dll. Each operation checks
// its request as NVAPI does (handles, structure versions, fields), answers
// with an NVAPI status, and logs the call with its arguments and the answer.
class NvapiSimulator final : public VendorSimulator {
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
    const Scenario::Library& library() const override;
    std::optional<Refusal> checkI2cRequest(const Scenario::Gpu& gpu, const NvapiI2cInfo& info, bool read) const;
    int i2cTransfer(const char* entry, NvapiGpuHandle gpu, NvapiI2cInfo* info, bool read);
    Scenario::Gpu* findGpu(NvapiGpuHandle handle);
    std::string gpuText(NvapiGpuHandle handle);
    std::uint32_t outputsOf(const Scenario::Gpu& gpu) const;
    std::vector<SimDisplay*> displays();

    Scenario::Nvapi nvapi;
};
