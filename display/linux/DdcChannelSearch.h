#pragma once

#include "display/linux/DdcChannel.h"
#include "display/linux/DrmConnector.h"

#include <string>
#include <vector>

// The DDC channel of a connected connector: the adapter its driver links to
// it, or, for drivers that link none (NVIDIA's nvidia-drm), the one adapter
// below the card's own PCI function that gives the EDID the kernel holds for
// the connector. Only the card's adapters are ever opened, and on them only
// the EDID is read, so that no other device (a memory module's SPD EEPROM on
// the SMBus, say) sees a transfer.
class DdcChannelSearch {
public:
    // An adapter found by the kernel's EDID becomes connector.adapter.
    static DdcChannel find(DrmConnector& connector);

private:
    static DdcChannel linked(const DrmConnector& connector, int adapter);
    static DdcChannel byKernelEdid(DrmConnector& connector);
    static DdcChannel notFound(const DrmConnector& connector, const std::wstring& reason);
};
