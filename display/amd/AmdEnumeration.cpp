#include "display/amd/AmdEnumeration.h"

#include "display/amd/AmdDisplayImpl.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace {

// ADL_Display_DisplayInfo_Get's last argument: report what is known, without
// probing the connectors again.
constexpr int noForcedDetection = 0;

// The display array comes from the allocation callback, so free releases it.
struct FreeMemory {
    void operator()(void* memory) const
    {
        std::free(memory);
    }
};

// The path up to its NUL, and never past the field when ADL left none.
std::string_view driverPath(const AdlLibrary::AdapterInfo& info)
{
    const char* end = std::find(std::begin(info.driverPathExt), std::end(info.driverPathExt), '\0');
    return std::string_view(info.driverPathExt, static_cast<std::size_t>(end - info.driverPathExt));
}

}

AmdEnumeration::AmdEnumeration(const AdlLibraryRef& adl, std::vector<DisplayPtr>& found)
    : library(adl)
    , entries(found)
{
}

bool AmdEnumeration::run()
{
    const AdlLibrary* adl = library.get();
    if (!adl) {
        log.write("AMD library failed to load.\r\n");
        return false;
    }
    std::vector<AdapterInfo> adapters;
    if (!readAdapters(*adl, adapters)) {
        return false;
    }
    for (std::size_t position = 0; position < adapters.size(); ++position) {
        enumerateAdapter(*adl, adapters, position);
    }
    return true;
}

bool AmdEnumeration::readAdapters(const AdlLibrary& adl, std::vector<AdapterInfo>& adapters)
{
    int count = 0;
    if (adl.numberOfAdaptersGet(&count) != AdlLibrary::ok) {
        log.write("ADL_Adapter_NumberOfAdapters_Get failed.\r\n");
        return false;
    }
    log.write("GPU count: " + std::to_string(count) + "\r\n");
    if (count <= 0) {
        return false;
    }
    // The buffer's size travels as an int: a count it cannot carry is no
    // count a real adapter list has.
    if (static_cast<std::size_t>(count) > std::numeric_limits<int>::max() / sizeof(AdapterInfo)) {
        log.write("ADL_Adapter_AdapterInfo_Get failed.\r\n");
        return false;
    }
    adapters.assign(static_cast<std::size_t>(count), AdapterInfo{});
    if (adl.adapterInfoGet(adapters.data(), count * static_cast<int>(sizeof(AdapterInfo))) != AdlLibrary::ok) {
        log.write("ADL_Adapter_AdapterInfo_Get failed.\r\n");
        return false;
    }
    return true;
}

void AmdEnumeration::enumerateAdapter(const AdlLibrary& adl, const std::vector<AdapterInfo>& adapters,
                                      std::size_t position)
{
    const AdapterInfo& adapter = adapters[position];
    const std::string_view path = driverPath(adapter);
    log.write("GPU index: " + std::to_string(adapter.adapterIndex) + " - Path: ");
    log.write(path);
    // ADL lists a physical adapter once per output, all with its driver
    // path: only the first record is enumerated.
    const auto earlier = adapters.begin() + static_cast<std::ptrdiff_t>(position);
    if (std::any_of(adapters.begin(), earlier,
                    [path](const AdapterInfo& other) { return driverPath(other) == path; })) {
        log.write(" (duplicate)\r\n");
        return;
    }
    int count = 0;
    AdlLibrary::DisplayInfo* received = nullptr;
    const int status = adl.displayInfoGet(adapter.adapterIndex, &count, &received, noForcedDetection);
    const std::unique_ptr<AdlLibrary::DisplayInfo, FreeMemory> displays(received);
    // A count without an array, or a negative one, lists nothing usable.
    if (status != AdlLibrary::ok || count < 0 || (count > 0 && !displays)) {
        log.write(" - ADL_Display_DisplayInfo_Get failed.\r\n");
        return;
    }
    log.write(" - " + std::to_string(count) + " displays\r\n");
    for (int i = 0; i < count; ++i) {
        tryDisplay(adapter.adapterIndex, displays.get()[i].logicalIndex);
    }
}

void AmdEnumeration::tryDisplay(std::int32_t adapterIndex, std::int32_t displayIndex)
{
    log.write("Display index: " + std::to_string(displayIndex));
    // No flag of the display record is consulted: the EDID read itself
    // tells whether a monitor answers.
    auto display = std::make_unique<Oskal::AmdDisplayImpl>(library, adapterIndex, displayIndex);
    if (display->readBlock(Oskal::DisplayImpl::edidAddress, display->edid)) {
        entries.emplace_back(std::move(display));
    } else {
        log.write(" - Read failed.");
    }
    log.write("\r\n");
}
