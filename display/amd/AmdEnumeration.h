#pragma once

#include "display/DisplayPtr.h"
#include "display/amd/AdapterLog.h"
#include "display/amd/AdlLibraryRef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One pass over ADL's adapters and their displays. Every display whose EDID
// answers a read is appended to the entries; the adapter log tells what ADL
// reported on the way.
class AmdEnumeration {
public:
    AmdEnumeration(const AdlLibraryRef& library, std::vector<DisplayPtr>& entries);

    // False when ADL is not loaded or its adapters cannot be listed; true
    // otherwise, even when no display answered.
    bool run();

private:
    using AdapterInfo = AdlLibrary::AdapterInfo;

    bool readAdapters(const AdlLibrary& adl, std::vector<AdapterInfo>& adapters);
    void enumerateAdapter(const AdlLibrary& adl, const std::vector<AdapterInfo>& adapters, std::size_t position);
    void tryDisplay(std::int32_t adapterIndex, std::int32_t displayIndex);

    const AdlLibraryRef& library;
    std::vector<DisplayPtr>& entries;
    AdapterLog log;
};
