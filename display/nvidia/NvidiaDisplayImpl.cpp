/*
 * Carries DDC transfers to one NVIDIA output. i2cRead and i2cWrite each build an NV_I2C_INFO
 * record through request(), aimed at the output's DDC port at 10 kHz, and hand it to NVAPI. The
 * library reference the instance holds keeps NVAPI loaded while the display or any clone of it
 * exists.
 */
#include "display/nvidia/NvidiaDisplayImpl.h"

#include <limits>
#include <memory>

namespace Oskal {

namespace {

// NV_I2C_SPEED_DEPRECATED in the old speed field, and NVAPI_I2C_SPEED_10KHZ:
// slow enough for every monitor's EEPROM.
constexpr std::uint32_t deprecatedSpeed = 0xFFFF;
constexpr std::uint32_t speed10Khz = 2;

}

NvidiaDisplayImpl::NvidiaDisplayImpl(const NvapiLibraryRef& nvapi, NvapiLibrary::GpuHandle gpu, std::uint32_t output)
    : library(nvapi)
    , gpuHandle(gpu)
    , outputMask(output)
{
}

DisplayPtr NvidiaDisplayImpl::clone() const
{
    // The copy constructor copies the library reference, which takes one more reference on the
    // shared library.
    return DisplayPtr(std::unique_ptr<DisplayImpl>(new NvidiaDisplayImpl(*this)));
}

int NvidiaDisplayImpl::vendor() const
{
    return nvidiaVendor;
}

bool NvidiaDisplayImpl::i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length)
{
    const NvapiLibrary* nvapi = library.get();
    // A missing library, or a length of zero or less, fails before any transfer.
    if (!nvapi || length <= 0) {
        return false;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(length));
    NvapiLibrary::I2cInfo info = request(address, buffer);
    // The buffer has length bytes before the call, so NVAPI reads that many into it; out is
    // replaced only on success and is left as it was on failure.
    if (nvapi->i2cRead(gpuHandle, &info) != NvapiLibrary::ok) {
        return false;
    }
    out = std::move(buffer);
    return true;
}

bool NvidiaDisplayImpl::i2cWrite(const std::vector<std::uint8_t>& packet)
{
    const NvapiLibrary* nvapi = library.get();
    // The bound keeps the 32-bit size in the request record from being truncated.
    if (!nvapi || packet.empty() || packet.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    // NVAPI sends the device address itself: the data are the packet's
    // bytes after it, offset first.
    std::vector<std::uint8_t> data(packet.begin() + 1, packet.end());
    // Example: a 5-byte packet sends its first byte as the device address and the other 4 as data;
    // a 1-byte packet sends an empty data vector.
    NvapiLibrary::I2cInfo info = request(packet.front(), data);
    return nvapi->i2cWrite(gpuHandle, &info) == NvapiLibrary::ok;
}

NvapiLibrary::I2cInfo NvidiaDisplayImpl::request(std::uint8_t address, std::vector<std::uint8_t>& data) const
{
    NvapiLibrary::I2cInfo info{};
    info.version = NvapiLibrary::i2cInfoVersion;
    info.displayMask = outputMask;
    info.isDdcPort = 1;
    info.deviceAddress = address;
    info.registerAddress = nullptr;
    info.registerAddressSize = 0;
    // An empty vector passes a null pointer with size 0 rather than the pointer of an empty
    // vector.
    info.data = data.empty() ? nullptr : data.data();
    info.size = static_cast<std::uint32_t>(data.size());
    info.speed = deprecatedSpeed;
    info.speedKhz = speed10Khz;
    return info;
}

DisplayImpl::BackEndIdentifiers NvidiaDisplayImpl::backEndIdentifiers() const
{
    // The handle's pointer value and the output bit together tell this display apart from others.
    return {reinterpret_cast<std::uintptr_t>(gpuHandle), outputMask};
}

}
