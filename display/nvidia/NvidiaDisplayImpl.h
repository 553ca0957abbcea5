#pragma once

#include "display/DisplayImpl.h"
#include "display/nvidia/NvapiLibraryRef.h"

#include <cstdint>
#include <vector>

namespace Oskal {

// A monitor on one output of an NVIDIA GPU. Each I2C transfer is one
// NvAPI_I2CRead or NvAPI_I2CWrite call on the output's DDC port.
class NvidiaDisplayImpl : public DisplayImpl {
public:
    // Takes one more reference on the library, which is loaded already.
    NvidiaDisplayImpl(const NvapiLibraryRef& library, NvapiLibrary::GpuHandle gpuHandle, std::uint32_t outputMask);

    DisplayPtr clone() const override;
    int vendor() const override;
    bool i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length) override;
    bool i2cWrite(const std::vector<std::uint8_t>& packet) override;

protected:
    NvidiaDisplayImpl(const NvidiaDisplayImpl&) = default;

    BackEndIdentifiers backEndIdentifiers() const override;

private:
    // The request record for a transfer of the bytes at data to or from the
    // device at an 8-bit address.
    NvapiLibrary::I2cInfo request(std::uint8_t address, std::vector<std::uint8_t>& data) const;

    NvapiLibraryRef library;
    NvapiLibrary::GpuHandle gpuHandle;
    // One bit set: the GPU's output the monitor is on.
    std::uint32_t outputMask;
};

}
