/*
 * Writes display range limits into the range limits descriptor of an EDID base block, starting a
 * new descriptor in an unused slot when there is none. encodeRange checks each rate pair and
 * encodes it; when hasRateOffsets holds, rates above rateOffset become a byte plus an offset flag.
 * All writing goes to a copy. The copy is read back, and with ModeCheck::refuse any listed modes
 * that fall outside the new limits are returned and the copy is dropped. Only otherwise is the
 * base block checksum fixed and the copy stored in data.
 */
#include "data/edits/EdidRangeLimitsEdit.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidDescriptors.h"
#include "data/edid/EdidRangeLimits.h"

#include <algorithm>
#include <cstdint>

namespace {

// The bits of the CVT clock byte below the steps it takes off the clock.
constexpr std::uint8_t cvtClockMask = 0x03;
// The clock byte counts units of pixelClockMHzUnit and holds at most 255 of them.
constexpr int maxClockMHz = 255 * RangeLimitsLayout::pixelClockMHzUnit;
// A descriptor written anew gives the limits alone (version 1.4) or the
// default formula (earlier versions), with no timing formula after them.
constexpr std::uint8_t limitsOnly = 0x01;
constexpr std::uint8_t defaultFormula = 0x00;
constexpr std::int32_t paddingOffset = 11;

// One min/max pair as bytes, with the offset flags for that direction still unshifted; write
// shifts them into place.
struct EncodedRange {
    std::uint8_t minimum;
    std::uint8_t maximum;
    std::uint8_t flags;
};

EncodedRange encodeRange(int minimum, int maximum, bool withOffsets)
{
    // Going by the messages, the ceiling is 510 with offsets and 255 without.
    const int highest = withOffsets ? 2 * RangeLimitsLayout::rateOffset : RangeLimitsLayout::rateOffset;
    if (minimum < 1 || minimum > maximum || maximum > highest) {
        throw withOffsets ? L"Range limits go from 1 to 510, the lower one first."
                          : L"Range limits go from 1 to 255, the lower one first; EDID 1.4 allows up to 510.";
    }
    // With offsets, minimum 48 and maximum 300 give bytes 48 and 45 and maxRateOffsetFlag. A
    // minimum above the offset means the maximum is above it too, so that case takes
    // bothRatesOffsetFlag.
    const bool maxOffset = maximum > RangeLimitsLayout::rateOffset;
    const bool minOffset = minimum > RangeLimitsLayout::rateOffset;
    return {static_cast<std::uint8_t>(minimum - (minOffset ? RangeLimitsLayout::rateOffset : 0)),
            static_cast<std::uint8_t>(maximum - (maxOffset ? RangeLimitsLayout::rateOffset : 0)),
            minOffset       ? RangeLimitsLayout::bothRatesOffsetFlag
                : maxOffset ? RangeLimitsLayout::maxRateOffsetFlag
                            : std::uint8_t{0}};
}

std::uint8_t& at(DisplayData& data, std::int32_t offset)
{
    return data.bytes[static_cast<std::size_t>(offset)];
}

void writeNewDescriptor(DisplayData& data, std::int32_t offset, bool version14)
{
    EdidDescriptors::startDisplayDescriptor(data, offset, EdidLayout::rangeLimitsTag);
    at(data, offset + RangeLimitsLayout::timingSupportOffset) = version14 ? limitsOnly : defaultFormula;
    // The descriptor's tail from paddingOffset on becomes spaces, and its first byte then becomes
    // textEnd.
    const auto padding = data.bytes.begin() + offset + paddingOffset;
    std::fill(padding, data.bytes.begin() + offset + EdidLayout::descriptorSize, std::uint8_t{' '});
    *padding = EdidLayout::textEnd;
}

void writeClock(DisplayData& data, std::int32_t offset, int megahertz, bool version14)
{
    // The clock is rounded up to whole units. With the 10 MHz unit that the 2550 MHz limit
    // implies, 165 MHz becomes 17 units, read back as 170.
    const int units = (megahertz + RangeLimitsLayout::pixelClockMHzUnit - 1) / RangeLimitsLayout::pixelClockMHzUnit;
    at(data, offset + RangeLimitsLayout::maxPixelClockOffset) = static_cast<std::uint8_t>(units);
    // A CVT descriptor takes quarter MHz steps off the rounded-up clock.
    if (version14 && byteAt(data, offset + RangeLimitsLayout::timingSupportOffset) == RangeLimitsLayout::cvtSupported) {
        // In the 165 MHz case, the 5 MHz excess at 4 steps per MHz gives 20 steps. The bits under
        // cvtClockMask are kept.
        const int steps =
            (units * RangeLimitsLayout::pixelClockMHzUnit - megahertz) * RangeLimitsLayout::cvtClockStepsPerMHz;
        std::uint8_t& refinement = at(data, offset + RangeLimitsLayout::cvtClockOffset);
        refinement = static_cast<std::uint8_t>((refinement & cvtClockMask) | steps << RangeLimitsLayout::cvtClockShift);
    }
}

} // namespace

std::vector<EdidModes::Mode> EdidRangeLimitsEdit::write(DisplayData& data, const Limits& limits, ModeCheck check)
{
    // Whether offsets are allowed is taken from the data, not from the limits, and it sets both
    // the accepted range and whether flags are written.
    const bool version14 = EdidRangeLimits::hasRateOffsets(data);
    const EncodedRange vertical = encodeRange(limits.minVerticalHz, limits.maxVerticalHz, version14);
    const EncodedRange horizontal = encodeRange(limits.minHorizontalKHz, limits.maxHorizontalKHz, version14);
    const auto existing = EdidRangeLimits::find(data);
    // An existing descriptor keeps its own clock when none is given, but a new one has nothing to
    // keep.
    if (!existing && !limits.maxPixelClockMHz) {
        throw L"The EDID has no range limits yet: give the maximum pixel clock too.";
    }
    if (limits.maxPixelClockMHz && (*limits.maxPixelClockMHz < 1 || *limits.maxPixelClockMHz > maxClockMHz)) {
        throw L"The maximum pixel clock goes from 1 to 2550 MHz.";
    }
    // Every throw after this point, including takeUnused finding no free slot, and every refusal
    // leave data unchanged.
    DisplayData changed = data;
    const std::int32_t offset = existing ? *existing : EdidDescriptors::takeUnused(changed);
    if (!existing) {
        writeNewDescriptor(changed, offset, version14);
    }
    at(changed, offset + RangeLimitsLayout::minVerticalOffset) = vertical.minimum;
    at(changed, offset + RangeLimitsLayout::maxVerticalOffset) = vertical.maximum;
    at(changed, offset + RangeLimitsLayout::minHorizontalOffset) = horizontal.minimum;
    at(changed, offset + RangeLimitsLayout::maxHorizontalOffset) = horizontal.maximum;
    // The whole flags byte is rewritten, so offset flags from earlier limits are cleared when the
    // new rates do not need them.
    if (version14) {
        at(changed, offset + RangeLimitsLayout::flagsOffset) =
            static_cast<std::uint8_t>(vertical.flags << RangeLimitsLayout::verticalFlagsShift
                                      | horizontal.flags << RangeLimitsLayout::horizontalFlagsShift);
    }
    if (limits.maxPixelClockMHz) {
        writeClock(changed, offset, *limits.maxPixelClockMHz, version14);
    }
    // The check uses the values as encoded, such as the rounded-up clock, and not the values asked
    // for.
    const auto written = EdidRangeLimits::read(changed);
    if (check == ModeCheck::refuse && written) {
        auto leftOut = EdidModes::outside(EdidModes::all(changed), *written);
        if (!leftOut.empty()) {
            return leftOut;
        }
    }
    // Only the base block changed, so only its checksum is fixed.
    changed.fixChecksum(0, EdidLayout::blockSize);
    data = changed;
    return {};
}
