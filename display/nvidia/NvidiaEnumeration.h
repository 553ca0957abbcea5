#pragma once

#include "display/DisplayPtr.h"
#include "display/nvidia/NvapiLibraryRef.h"

#include <cstdint>
#include <vector>

// One pass over NVAPI's GPUs and their connected outputs. Every display
// whose EDID answers a read is appended to the entries.
class NvidiaEnumeration {
public:
    NvidiaEnumeration(const NvapiLibraryRef& library, std::vector<DisplayPtr>& entries);

    // False when NVAPI is not loaded or lists no GPU; true otherwise, even
    // when no display answered.
    bool run();

private:
    void enumerateGpu(const NvapiLibrary& nvapi, NvapiLibrary::GpuHandle gpu);
    void tryOutput(NvapiLibrary::GpuHandle gpu, std::uint32_t outputMask);

    const NvapiLibraryRef& library;
    std::vector<DisplayPtr>& entries;
};
