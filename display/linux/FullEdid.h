#pragma once

#include "display/linux/LinuxDisplayImpl.h"

#include <cstdint>
#include <vector>

// The whole EDID of a monitor, also past the 256 bytes a DDC read reaches:
// E-DDC's segment pointer chooses which 256 bytes the EEPROM gives, as
// HDMI 2.1 sinks need for their 384 or 512 bytes.
class FullEdid {
public:
    enum class Outcome {
        // Every block the EDID declares was read.
        complete,
        // The monitor refused the segment pointer: only the first 256 bytes.
        segmentRefused,
        // The driver takes no combined transfers, which the segment pointer
        // needs: only the first 256 bytes.
        combinedRefused,
        // The monitor took the segment pointer, but the read after it failed.
        readAfterSegmentFailed,
        // The first 256 bytes could not be read.
        failed,
    };

    struct Result {
        Outcome outcome = Outcome::failed;
        std::vector<std::uint8_t> bytes;
        // False when the segment pointer could not be set back to 0 after use.
        bool segmentReset = true;
    };

    static Result read(Oskal::LinuxDisplayImpl& display);

private:
    // The segments past the first; after the first one that fails, the
    // outcome that tells why.
    static Outcome readSegments(Oskal::LinuxDisplayImpl& display, std::int32_t declared,
                                std::vector<std::uint8_t>& bytes, bool& segmentReset);
};
