#pragma once

#include "data/block/DisplayDataPtr.h"
#include "data/block/RepairStep.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"

#include <string>
#include <vector>

// Read EDID and Read DisplayID, as both front ends run them: the read, the
// display's cache, and what the data read say about themselves.
class ReadProcedure {
public:
    static constexpr wchar_t failedToCommunicate[] = L"Failed to communicate with display.";

    struct Result {
        // Set when the data declare more than a read brings: an EDID whose
        // extensions pass 256 bytes, a DisplayID that announces a second
        // section.
        std::wstring sizeWarning;
        // What the data are offered; null when the EEPROM holds something
        // else or the adapter brought a transfer fault, and then rejection
        // says so.
        const std::vector<RepairStep>* repairs = nullptr;
        std::wstring rejection;
    };

    // Reads the block behind target's address into data and the display's
    // cached block. Raises failedToCommunicate, with nothing changed, when
    // the monitor does not answer.
    static Result run(Oskal::DisplayImpl& display, const BlockTarget& target, DisplayDataPtr& data);
    // The read alone: block and the cache take what the monitor holds.
    static void readInto(Oskal::DisplayImpl& display, const BlockTarget& target, DisplayDataPtr& block);
};
