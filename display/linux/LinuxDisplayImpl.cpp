#include "display/linux/LinuxDisplayImpl.h"

#include <utility>

namespace Oskal {

namespace {

// The core speaks 8-bit addresses with the read flag in bit 0; the kernel
// takes the 7-bit address: 0xA0 and 0xA1 are 0x50, 0xA4 is 0x52.
constexpr std::uint16_t sevenBit(std::uint8_t address)
{
    return static_cast<std::uint16_t>(address >> 1);
}

constexpr std::uint16_t segmentPointer = 0x30;
constexpr std::uint16_t edidDevice = sevenBit(DisplayImpl::edidAddress);

}

LinuxDisplayImpl::LinuxDisplayImpl(DrmConnector drmConnector, DdcChannel ddcChannel)
    : drm(std::move(drmConnector))
    , ddc(std::move(ddcChannel))
{
}

DisplayPtr LinuxDisplayImpl::clone() const
{
    return DisplayPtr(std::unique_ptr<DisplayImpl>(new LinuxDisplayImpl(*this)));
}

int LinuxDisplayImpl::vendor() const
{
    return linuxVendor;
}

bool LinuxDisplayImpl::i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length)
{
    if (length <= 0) {
        return false;
    }
    return transfer({{sevenBit(address), true, std::vector<std::uint8_t>(static_cast<std::size_t>(length))}}, &out);
}

bool LinuxDisplayImpl::i2cWrite(const std::vector<std::uint8_t>& packet)
{
    if (packet.empty()) {
        return false;
    }
    return transfer({{sevenBit(packet.front()), false, std::vector<std::uint8_t>(packet.begin() + 1, packet.end())}},
                    nullptr);
}

bool LinuxDisplayImpl::readSegment(std::uint8_t segment, std::vector<std::uint8_t>& out, int length)
{
    if (length <= 0) {
        return false;
    }
    return transfer({{segmentPointer, false, {segment}},
                     {edidDevice, false, {0x00}},
                     {edidDevice, true, std::vector<std::uint8_t>(static_cast<std::size_t>(length))}},
                    &out);
}

bool LinuxDisplayImpl::resetSegment()
{
    return transfer({{segmentPointer, false, {0x00}}}, nullptr);
}

const DrmConnector& LinuxDisplayImpl::connector() const
{
    return drm;
}

const I2cBus* LinuxDisplayImpl::bus() const
{
    return ddc.bus.get();
}

const DdcChannel& LinuxDisplayImpl::channel() const
{
    return ddc;
}

// The last message's bytes are what a read delivers.
bool LinuxDisplayImpl::transfer(std::vector<I2cBus::Message> messages, std::vector<std::uint8_t>* received)
{
    if (!ddc.bus || !ddc.bus->transfer(messages)) {
        return false;
    }
    if (received) {
        *received = std::move(messages.back().data);
    }
    return true;
}

// Connectors without a DDC channel are never read or written, so the card
// and the adapter tell every reachable display apart.
DisplayImpl::BackEndIdentifiers LinuxDisplayImpl::backEndIdentifiers() const
{
    return {static_cast<std::uint64_t>(drm.card), drm.adapter ? static_cast<std::uint64_t>(*drm.adapter) + 1 : 0};
}

}
