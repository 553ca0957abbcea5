#include "cli/DryRunDisplay.h"

#include "display/DisplayPtr.h"

#include <memory>

DryRunDisplay::DryRunDisplay(int vendorOfDisplay)
    : vendorId(vendorOfDisplay)
{
}

DisplayPtr DryRunDisplay::clone() const
{
    return DisplayPtr(std::unique_ptr<Oskal::DisplayImpl>(new DryRunDisplay(*this)));
}

int DryRunDisplay::vendor() const
{
    return vendorId;
}

// Nothing is read in a dry run: the block the monitor holds was read before.
bool DryRunDisplay::i2cRead(std::uint8_t, std::vector<std::uint8_t>&, int)
{
    return false;
}

bool DryRunDisplay::i2cWrite(const std::vector<std::uint8_t>& packet)
{
    packets.push_back(packet);
    return true;
}

DryRunDisplay::BackEndIdentifiers DryRunDisplay::backEndIdentifiers() const
{
    return {};
}

// No bus, no wait.
void DryRunDisplay::waitForBus(std::chrono::milliseconds) {}
