#pragma once

#include "display/linux/DrmConnector.h"

#include <cstdint>
#include <string>
#include <vector>

// The DRM connectors of every card under /sys/class/drm, whichever driver
// runs the card.
class DrmConnectors {
public:
    // Every connector, connected or not, by card number and then name.
    static std::vector<DrmConnector> list();
    // The numbers of the I2C adapters directly below the card's PCI
    // function, whoever made them: the card's own buses, never another
    // device's.
    static std::vector<int> cardAdapters(int card);
    // The card's PCI function, as its device link names it ("0000:01:00.0"):
    // the card's own name, which no boot or driver load changes.
    static std::string cardFunction(int card);
    // What the kernel calls one of the card's adapters ("NVIDIA i2c adapter
    // 3 at 1:00.0"): unlike its number, the same after every boot.
    static std::string cardAdapterName(int card, int adapter);
    // The kernel's copy of the connector's EDID, as it read it when the
    // monitor was connected; empty when it holds none.
    static std::vector<std::uint8_t> kernelEdid(const DrmConnector& connector);
    // Where the kernel shows that copy.
    static std::string kernelEdidFile(const DrmConnector& connector);
};
