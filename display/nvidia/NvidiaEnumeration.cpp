/*
 * Walks NVAPI's physical GPUs, then each GPU's connected-output mask bit by bit, and creates one
 * NvidiaDisplayImpl per set bit. A display is kept only if its EDID block reads. A GPU whose
 * outputs cannot be queried is skipped without failing the pass.
 */
#include "display/nvidia/NvidiaEnumeration.h"

#include "display/nvidia/NvidiaDisplayImpl.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int outputBits = 32;

}

NvidiaEnumeration::NvidiaEnumeration(const NvapiLibraryRef& nvapi, std::vector<DisplayPtr>& found)
    : library(nvapi)
    , entries(found)
{
}

bool NvidiaEnumeration::run()
{
    const NvapiLibrary* nvapi = library.get();
    if (!nvapi) {
        return false;
    }
    std::array<NvapiLibrary::GpuHandle, NvapiLibrary::maxPhysicalGpus> gpus{};
    std::uint32_t count = 0;
    // A count of zero counts as failure, so run() returns false when NVAPI lists no GPU.
    if (nvapi->enumPhysicalGpus(gpus.data(), &count) != NvapiLibrary::ok || count == 0) {
        return false;
    }
    // The array holds 64 handles whatever count the library reports.
    const std::size_t filled = std::min<std::size_t>(count, gpus.size());
    for (std::size_t i = 0; i < filled; ++i) {
        enumerateGpu(*nvapi, gpus[i]);
    }
    return true;
}

void NvidiaEnumeration::enumerateGpu(const NvapiLibrary& nvapi, NvapiLibrary::GpuHandle gpu)
{
    std::uint32_t outputs = 0;
    if (nvapi.getConnectedOutputs(gpu, &outputs) != NvapiLibrary::ok) {
        return;
    }
    // Example: a mask of 0x5 tries the one-bit masks 0x1 and 0x4, each as its own display.
    for (int bit = 0; bit < outputBits; ++bit) {
        const std::uint32_t output = std::uint32_t{1} << bit;
        if ((outputs & output) != 0) {
            tryOutput(gpu, output);
        }
    }
}

void NvidiaEnumeration::tryOutput(NvapiLibrary::GpuHandle gpu, std::uint32_t outputMask)
{
    auto display = std::make_unique<Oskal::NvidiaDisplayImpl>(library, gpu, outputMask);
    // readBlock fills the display's edid. On failure the display is destroyed here, which releases
    // its library reference.
    if (display->readBlock(Oskal::DisplayImpl::edidAddress, display->edid)) {
        entries.emplace_back(std::move(display));
    }
}
