/*
 * Stands in for the vendor display back ends by building test displays from the lists in a shared
 * Vendors record. Every instance, including each clone, holds the same record and keeps its
 * holders count up to date from its constructor and destructor. Each enumeration builds new
 * displays and keeps only those whose EDID read succeeds.
 */
#include "TestBackends.h"

#include "display/DisplayImpl.h"
#include "support/TestDisplay.h"

#include <cstdint>
#include <utility>

TestBackends::TestBackends(std::shared_ptr<Vendors> shared)
    : vendors(std::move(shared))
{
    // Paired with the decrement in the destructor, so holders always equals the number of live
    // back-end objects.
    ++vendors->holders;
}

TestBackends::~TestBackends()
{
    --vendors->holders;
}

std::unique_ptr<DisplayBackends> TestBackends::clone() const
{
    // The clone shares the same record, and its constructor raises holders by one.
    return std::make_unique<TestBackends>(vendors);
}

bool TestBackends::enumerateAmd(std::vector<DisplayPtr>& entries)
{
    if (vendors->amdEnumerates) {
        enumerate(vendors->amd, Oskal::DisplayImpl::amdVendor, entries);
    }
    // When a vendor cannot enumerate, entries is left untouched and false is returned.
    return vendors->amdEnumerates;
}

bool TestBackends::enumerateNvidia(std::vector<DisplayPtr>& entries)
{
    if (vendors->nvidiaEnumerates) {
        enumerate(vendors->nvidia, Oskal::DisplayImpl::nvidiaVendor, entries);
    }
    return vendors->nvidiaEnumerates;
}

void TestBackends::enumerate(const std::vector<Monitor>& monitors, int vendor, std::vector<DisplayPtr>& entries)
{
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // The monitor's index in its list is used as both back-end identifiers.
        const std::uint64_t identifier = i;
        auto display = std::make_unique<TestDisplay>(monitors[i].monitor, monitors[i].label, vendor,
                                                     TestDisplay::BackEndIdentifiers{identifier, identifier});
        // A display whose EDID read fails is dropped and destroyed.
        if (display->readBlock(Oskal::DisplayImpl::edidAddress, display->edid)) {
            entries.emplace_back(std::move(display));
        }
    }
}
