#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/EdidModes.h"

#include <optional>
#include <vector>

// The display range limits descriptor of an EDID base block: the vertical
// and horizontal rates a monitor takes and its highest pixel clock. data
// must be an EDID.
class EdidRangeLimitsEdit {
public:
    struct Limits {
        int minVerticalHz = 0;
        int maxVerticalHz = 0;
        int minHorizontalKHz = 0;
        int maxHorizontalKHz = 0;
        // Kept as it is when not given.
        std::optional<int> maxPixelClockMHz;
    };

    // Whether limits that leave out modes the EDID lists are refused.
    enum class ModeCheck { refuse, skip };

    // Writes the limits into the range limits descriptor or, when there is
    // none, an unused one, and fixes the base block's checksum. In version
    // 1.4 the offset flags are set for the rates above 255 and cleared for
    // the others. Raises a message when a value is out of range (above 255
    // before version 1.4), when a new descriptor lacks the clock, or when no
    // descriptor is free. With refuse, limits that would leave out modes the
    // EDID lists change nothing and those modes are returned.
    static std::vector<EdidModes::Mode> write(DisplayData& data, const Limits& limits, ModeCheck check);
};
