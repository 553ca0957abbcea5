#pragma once

#include "data/block/DisplayData.h"

#include <optional>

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

    // Writes the limits, with version 1.4's offset flags for rates above
    // 255, into the range limits descriptor or, when there is none, an
    // unused one; fixes the base block's checksum. Raises a message when a
    // value is out of range, when a new descriptor lacks the clock, or when
    // no descriptor is free.
    static void write(DisplayData& data, const Limits& limits);
};
