/*
 * Locates the display range limits descriptor in the base block and decodes its rates and maximum
 * pixel clock. find scans the fixed descriptor slots for three zero bytes followed by the
 * range-limits tag. read takes the first such slot, decodes the vertical and horizontal ranges
 * through rateRange and converts the clock to kHz. hasRateOffsets decides from the revision byte
 * whether the flag bits of byte 4 and the CVT clock reduction are applied at all.
 */
#include "data/edid/EdidRangeLimits.h"

#include "data/block/DisplayDataLayout.h"

#include <tuple>
#include <utility>

namespace {

// The range limits count the pixel clock in MHz; the values give kHz.
constexpr std::int32_t kHzPerMHz = 1000;
// The stored maximum-clock byte counts in units of pixelClockMHzUnit MHz; this gives that unit in
// kHz, so the byte is multiplied by it.
constexpr std::int32_t maxPixelClockKHzUnit = RangeLimitsLayout::pixelClockMHzUnit * kHzPerMHz;
// One step of the CVT clock reduction in kHz: a MHz split into cvtClockStepsPerMHz parts.
constexpr std::int32_t cvtClockKHzStep = kHzPerMHz / RangeLimitsLayout::cvtClockStepsPerMHz;
// Bytes 0-2 of a display descriptor are zero.
constexpr std::int32_t descriptorZeros = 3;

bool isRangeLimits(const DisplayData& data, std::int32_t offset)
{
    for (std::int32_t i = 0; i < descriptorZeros; ++i) {
        if (byteAt(data, offset + i) != 0) {
            return false;
        }
    }
    return byteAt(data, offset + EdidLayout::descriptorTagOffset) == EdidLayout::rangeLimitsTag;
}

// The minimum and maximum of one rate with the offsets its flags add.
std::pair<int, int> rateRange(const DisplayData& data, std::int32_t descriptor, std::int32_t minOffset,
                              std::int32_t maxOffset, int flagsShift, bool withOffsets)
{
    // Before the revision with offsets, flags is 0, so neither bound is raised whatever byte 4
    // holds.
    const int flags = withOffsets
        ? (byteAt(data, descriptor + RangeLimitsLayout::flagsOffset) >> flagsShift) & RangeLimitsLayout::rateFlagsMask
        : 0;
    // bothRatesOffsetFlag raises both bounds and maxRateOffsetFlag only the maximum; any other
    // flag value raises neither.
    const bool minimumRaised = flags == RangeLimitsLayout::bothRatesOffsetFlag;
    const bool maximumRaised = minimumRaised || flags == RangeLimitsLayout::maxRateOffsetFlag;
    const int minimum = byteAt(data, descriptor + minOffset) + (minimumRaised ? RangeLimitsLayout::rateOffset : 0);
    const int maximum = byteAt(data, descriptor + maxOffset) + (maximumRaised ? RangeLimitsLayout::rateOffset : 0);
    return {minimum, maximum};
}

} // namespace

std::optional<std::int32_t> EdidRangeLimits::find(const DisplayData& data)
{
    // Slots are tried in order, so the first range limits descriptor wins when there are several.
    for (const std::int32_t offset : EdidLayout::descriptorOffsets) {
        if (isRangeLimits(data, offset)) {
            return offset;
        }
    }
    return std::nullopt;
}

bool EdidRangeLimits::hasRateOffsets(const DisplayData& data)
{
    return byteAt(data, EdidLayout::revisionOffset) >= RangeLimitsLayout::revisionWithRateOffsets;
}

std::optional<EdidRangeLimits::Values> EdidRangeLimits::read(const DisplayData& data)
{
    const auto descriptor = find(data);
    if (!descriptor) {
        return std::nullopt;
    }
    const bool version14 = hasRateOffsets(data);
    Values limits;
    std::tie(limits.minVerticalHz, limits.maxVerticalHz) =
        rateRange(data, *descriptor, RangeLimitsLayout::minVerticalOffset, RangeLimitsLayout::maxVerticalOffset,
                  RangeLimitsLayout::verticalFlagsShift, version14);
    std::tie(limits.minHorizontalKHz, limits.maxHorizontalKHz) =
        rateRange(data, *descriptor, RangeLimitsLayout::minHorizontalOffset, RangeLimitsLayout::maxHorizontalOffset,
                  RangeLimitsLayout::horizontalFlagsShift, version14);
    // The clock byte gives a coarse maximum; in a revision with offsets and a CVT descriptor,
    // whole steps from the upper bits of the CVT clock byte are taken off it.
    limits.maxPixelClockKHz = byteAt(data, *descriptor + RangeLimitsLayout::maxPixelClockOffset) * maxPixelClockKHzUnit;
    if (version14
        && byteAt(data, *descriptor + RangeLimitsLayout::timingSupportOffset) == RangeLimitsLayout::cvtSupported) {
        limits.maxPixelClockKHz -=
            (byteAt(data, *descriptor + RangeLimitsLayout::cvtClockOffset) >> RangeLimitsLayout::cvtClockShift)
            * cvtClockKHzStep;
    }
    return limits;
}
