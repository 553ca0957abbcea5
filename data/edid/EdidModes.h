#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/EdidRangeLimits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The modes an EDID lists, with the rates a monitor needs to show each:
// the base block's established and standard timings and the detailed
// timings of the base block and its CTA-861 blocks. data must be an EDID.
class EdidModes {
public:
    struct Mode {
        int width = 0;
        int height = 0;
        bool interlaced = false;
        // Frames a second (fields when interlaced), rounded to whole Hz.
        int refreshHz = 0;
        std::int64_t horizontalRateHz = 0;
        std::int32_t pixelClockKHz = 0;

        // WxH@R, with an i for an interlaced mode, as edit takes modes.
        std::wstring name() const;
    };

    // A standard timing's size and rate.
    struct Size {
        int width = 0;
        int height = 0;
        int refreshHz = 0;
    };

    // Where every detailed timing is: the base block's, then each CTA-861
    // block's.
    static std::vector<std::int32_t> detailedTimings(const DisplayData& data);
    // Standard timing index (0 to 7); none when it is unused.
    static std::optional<Size> standardTiming(const DisplayData& data, std::int32_t index);
    static std::vector<Mode> all(const DisplayData& data);
    // The detailed timings' modes, in the order of detailedTimings: the
    // first is the one the monitor prefers.
    static std::vector<Mode> detailed(const DisplayData& data);
    // The modes the limits leave out. As edid-decode checks them, the
    // vertical rate counts rounded to whole Hz and the horizontal rate and
    // the clock exactly.
    static std::vector<Mode> outside(const std::vector<Mode>& modes, const EdidRangeLimits::Values& limits);
};
