#pragma once

#include "display/linux/DdcChannel.h"
#include "display/linux/DrmConnector.h"

#include <string>
#include <vector>

// The DDC channel of a connected connector: the adapter its driver links to
// it, or, for drivers that link none (NVIDIA's nvidia-drm), the one adapter
// below the card's own PCI function that gives the EDID the kernel holds for
// the connector; once that one is found, it is remembered, and taken again
// while the kernel's copy matches none (after a write, under an override) as
// long as it answers with an EDID header. Only the card's adapters are ever
// opened, and on them only the EDID is read, so that no other device (a
// memory module's SPD EEPROM on the SMBus, say) sees a transfer.
class DdcChannelSearch {
public:
    // An adapter found by the kernel's EDID becomes connector.adapter.
    static DdcChannel find(DrmConnector& connector);

private:
    static DdcChannel linked(const DrmConnector& connector, int adapter);
    static DdcChannel byKernelEdid(DrmConnector& connector);
    // Where the kernel's EDID finds no channel (reason says why): the
    // adapter remembered for the connector, when it is still the card's and
    // still answers at 0x50 with an EDID header; otherwise refusal, when the
    // card had an adapter that would not open, or no channel.
    static DdcChannel remembered(DrmConnector& connector, const std::vector<int>& adapters, const std::wstring& reason,
                                 const DdcChannel& refusal);
    static DdcChannel notFound(const DrmConnector& connector, const std::wstring& reason);
};
