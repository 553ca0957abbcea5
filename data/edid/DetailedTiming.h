#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <optional>

// An 18-byte detailed timing descriptor: the pixel clock and, for each
// direction, the active, blanking, front porch and sync figures.
struct DetailedTiming {
    std::int32_t pixelClockKHz = 0;
    int horizontalActive = 0;
    int horizontalBlank = 0;
    int horizontalFrontPorch = 0;
    int horizontalSync = 0;
    int verticalActive = 0;
    int verticalBlank = 0;
    int verticalFrontPorch = 0;
    int verticalSync = 0;
    bool horizontalSyncPositive = false;
    bool verticalSyncPositive = false;
    bool interlaced = false;
    int imageWidthMm = 0;
    int imageHeightMm = 0;

    bool operator==(const DetailedTiming&) const = default;

    // offset must leave 18 bytes in the data.
    static DetailedTiming decode(const DisplayData& data, std::int32_t offset);
    // Raises a message when a figure does not fit its field: the clock in
    // 10 kHz steps up to 655.35 MHz, the active and blanking counts up to
    // 4095, the porches and syncs up to 1023 pixels and 63 lines.
    void checkFits() const;
    // Raises checkFits's message when a figure does not fit.
    void encode(DisplayData& data, std::int32_t offset) const;

    // Frames a second (fields when interlaced), rounded to the nearest;
    // 0 when the totals are zero.
    int refreshHz() const;
    // The same rate in 1/unitsPerHz Hz, rounded half up; none when the
    // totals are zero.
    std::optional<std::int64_t> refreshRate(std::int64_t unitsPerHz) const;
    // Lines a second; 0 when the horizontal total is zero.
    std::int64_t horizontalRateHz() const;
};
