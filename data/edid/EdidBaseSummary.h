#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/EdidRangeLimits.h"

#include <cstdint>
#include <optional>
#include <string>

// The fields of an EDID base block that tell which monitor it describes and
// what that monitor can show. A field the block does not carry is left
// empty. Rates and clocks are kept as integers: hundredths and kHz.
struct EdidBaseSummary {
    struct ScreenSize {
        int widthCm = 0;
        int heightCm = 0;

        bool operator==(const ScreenSize&) const = default;
    };

    // Width over height in hundredths, when a version 1.4 block gives the
    // shape of its screen instead of its size.
    struct AspectRatio {
        int hundredths = 0;
        bool portrait = false;

        bool operator==(const AspectRatio&) const = default;
    };

    // The first detailed timing, which the monitor prefers.
    struct Timing {
        int width = 0;
        // Lines of the frame: an interlaced timing declares those of a field.
        int height = 0;
        // Frames per second, or fields per second when interlaced; none when
        // the totals are zero.
        std::optional<std::int64_t> refreshHundredthsHz;
        std::int32_t pixelClockKHz = 0;
        bool interlaced = false;

        bool operator==(const Timing&) const = default;
    };

    using RangeLimits = EdidRangeLimits::Values;

    std::string manufacturer;
    std::uint16_t productCode = 0;
    std::optional<std::uint32_t> serialNumber;
    std::optional<std::string> serialText;
    std::optional<int> week;
    std::optional<int> year;
    std::optional<int> modelYear;
    int version = 0;
    int revision = 0;
    bool digital = false;
    std::optional<int> bitsPerColor;
    std::optional<std::string> digitalInterface;
    std::optional<ScreenSize> screenSize;
    std::optional<AspectRatio> aspectRatio;
    std::optional<Timing> preferredTiming;
    std::optional<std::string> monitorName;
    std::optional<RangeLimits> rangeLimits;
    int extensionCount = 0;

    bool operator==(const EdidBaseSummary&) const = default;

    // The base block of an EDID; nothing for other data. Only the first 128
    // bytes are read.
    static std::optional<EdidBaseSummary> decode(const DisplayData& data);
};
