/*
 * Adapts the vendor libraries' DisplayList to the Displays interface: open fills the list through
 * DisplaySearch, and the other members read its entries by index. Names, unreachable notes and
 * list notes are always empty.
 */
#include "cli/VendorDisplays.h"

#include "display/system_drivers/VendorBackends.h"
#include "procedures/DisplaySearch.h"

#include <memory>

VendorDisplays::VendorDisplays()
    : list(std::make_unique<VendorBackends>())
{
}

// Raises the program's start-up messages, which end the command alike.
bool VendorDisplays::open(std::wstring&)
{
    DisplaySearch::run(list);
    return true;
}

std::size_t VendorDisplays::count() const
{
    return list.entries.size();
}

Oskal::DisplayImpl& VendorDisplays::display(std::size_t index) const
{
    // index must be below count(); entries are indexed without a bounds check.
    return *list.entries[index];
}

std::wstring VendorDisplays::describe(std::size_t index) const
{
    const Oskal::DisplayImpl& shown = display(index);
    // Any vendor other than the AMD value is labelled NVIDIA.
    return std::wstring(shown.vendor() == Oskal::DisplayImpl::amdVendor ? L"AMD" : L"NVIDIA") + L"\t" + identity(shown);
}

bool VendorDisplays::isNamed(std::size_t, const std::wstring&) const
{
    return false;
}

// Every display in the list answered an EDID read.
std::wstring VendorDisplays::unreachable(std::size_t) const
{
    return {};
}

std::vector<std::wstring> VendorDisplays::notes() const
{
    return {};
}
