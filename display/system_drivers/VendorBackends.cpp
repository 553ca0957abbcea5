/*
 * Runs one AMD or NVIDIA enumeration pass over the library references this instance holds; each
 * pass object borrows the reference for the call only.
 */
#include "display/system_drivers/VendorBackends.h"

#include "display/amd/AmdEnumeration.h"
#include "display/nvidia/NvidiaEnumeration.h"

std::unique_ptr<DisplayBackends> VendorBackends::clone() const
{
    return std::unique_ptr<DisplayBackends>(new VendorBackends(*this));
}

bool VendorBackends::enumerateAmd(std::vector<DisplayPtr>& entries)
{
    return AmdEnumeration(amd, entries).run();
}

bool VendorBackends::enumerateNvidia(std::vector<DisplayPtr>& entries)
{
    return NvidiaEnumeration(nvidia, entries).run();
}
