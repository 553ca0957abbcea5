#pragma once

#include "display/DisplayImpl.h"
#include "display/linux/DdcChannel.h"
#include "display/linux/DrmConnector.h"
#include "display/linux/I2cBus.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Oskal {

// A monitor on a DRM connector, reached through the kernel's I2C adapter for
// the connector's DDC channel. Clones share the open bus.
class LinuxDisplayImpl : public DisplayImpl {
public:
    // vendor() of every Linux display: the kernel stands between Oskal and
    // whichever vendor made the GPU, and the connector names the display.
    static constexpr int linuxVendor = 2;

    // The channel's bus is null for a connector that cannot be reached.
    LinuxDisplayImpl(DrmConnector drmConnector, DdcChannel ddcChannel);

    DisplayPtr clone() const override;
    int vendor() const override;
    bool i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length) override;
    bool i2cWrite(const std::vector<std::uint8_t>& packet) override;

    const DrmConnector& connector() const;
    // Null for a connector that cannot be reached.
    const I2cBus* bus() const;
    const DdcChannel& channel() const;

    // E-DDC: length bytes from offset 0 of an EDID segment, in one transfer
    // that sets the segment pointer, then the offset, then reads. A monitor
    // may keep the pointer after a failed transfer: resetSegment() then.
    bool readSegment(std::uint8_t segment, std::vector<std::uint8_t>& out, int length);
    // The segment pointer back at 0, where the monitor's other readers expect it.
    bool resetSegment();

protected:
    LinuxDisplayImpl(const LinuxDisplayImpl&) = default;

    BackEndIdentifiers backEndIdentifiers() const override;

private:
    bool transfer(std::vector<I2cBus::Message> messages, std::vector<std::uint8_t>* received);

    DrmConnector drm;
    DdcChannel ddc;
};

}
