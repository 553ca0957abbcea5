#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <optional>

// The display range limits descriptor of an EDID base block: where it is
// and the limits it gives, with version 1.4's offsets of 255 and a CVT
// descriptor's finer clock applied. Every reader and writer of the limits
// finds them here.
class EdidRangeLimits {
public:
    struct Values {
        int minVerticalHz = 0;
        int maxVerticalHz = 0;
        int minHorizontalKHz = 0;
        int maxHorizontalKHz = 0;
        std::int32_t maxPixelClockKHz = 0;

        bool operator==(const Values&) const = default;
    };

    // The descriptor: 00 00 00 FD. Its byte 4 is not looked at, as from
    // version 1.4 it holds the offset flags. data must be an EDID.
    static std::optional<std::int32_t> find(const DisplayData& data);
    static std::optional<Values> read(const DisplayData& data);
    // Whether the block's version gives byte 4 the offset flags.
    static bool hasRateOffsets(const DisplayData& data);
};
