/*
 * Sets the monitor range limits descriptor of an EDID's base block: the vertical and horizontal
 * rate ranges and, when given, the maximum pixel clock. write checks each value and throws a
 * wide-string message when one is out of range. It then finds the descriptor or takes an unused
 * slot, and builds a fresh descriptor when none was there. It stores the rates, with EDID 1.4's
 * offset flags when the revision is 4 or more. It refreshes the base block's checksum last, after
 * every byte that checksum covers has changed.
 */
#include "data/EdidRangeLimitsEdit.h"

#include "data/DisplayDataLayout.h"
#include "data/EdidDescriptors.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int32_t flagsOffset = 4;
constexpr std::int32_t minVerticalOffset = 5;
constexpr std::int32_t maxVerticalOffset = 6;
constexpr std::int32_t minHorizontalOffset = 7;
constexpr std::int32_t maxHorizontalOffset = 8;
constexpr std::int32_t maxPixelClockOffset = 9;
constexpr std::int32_t timingSupportOffset = 10;
constexpr std::int32_t cvtClockOffset = 12;
constexpr std::uint8_t cvtSupported = 0x04;
constexpr int cvtClockShift = 2;
constexpr std::uint8_t cvtClockMask = 0x03;
// Quarter MHz steps taken off the clock by a CVT descriptor.
constexpr int cvtStepsPerMHz = 4;
constexpr int clockUnitMHz = 10;
constexpr int maxClockMHz = 255 * clockUnitMHz;
// A descriptor written anew gives the limits alone (version 1.4) or the
// default formula (earlier versions), with no timing formula after them.
constexpr std::uint8_t limitsOnly = 0x01;
constexpr std::uint8_t defaultFormula = 0x00;
constexpr std::int32_t paddingOffset = 11;

constexpr int revisionWithOffsets = 4;
constexpr int rateOffset = 255;
constexpr int verticalFlagsShift = 0;
constexpr int horizontalFlagsShift = 2;
constexpr std::uint8_t maxRateOffsetFlag = 0x02;
constexpr std::uint8_t bothRatesOffsetFlag = 0x03;

struct EncodedRange {
    std::uint8_t minimum;
    std::uint8_t maximum;
    std::uint8_t flags;
};

EncodedRange encodeRange(int minimum, int maximum, bool withOffsets)
{
    // With offsets a byte stands for its value plus 255, so version 1.4 reaches 510.
    const int highest = withOffsets ? 2 * rateOffset : rateOffset;
    if (minimum < 1 || minimum > maximum || maximum > highest) {
        throw withOffsets ? L"Range limits go from 1 to 510, the lower one first."
                          : L"Range limits go from 1 to 255, the lower one first; EDID 1.4 allows up to 510.";
    }
    // E.g. 200 to 300 Hz stores 200 and 45 with flag 0x02; 300 to 400 stores 45 and 145 with flag
    // 0x03. No flag marks the minimum alone, since it never exceeds the maximum.
    const bool maxOffset = maximum > rateOffset;
    const bool minOffset = minimum > rateOffset;
    return {static_cast<std::uint8_t>(minimum - (minOffset ? rateOffset : 0)),
            static_cast<std::uint8_t>(maximum - (maxOffset ? rateOffset : 0)),
            minOffset       ? bothRatesOffsetFlag
                : maxOffset ? maxRateOffsetFlag
                            : std::uint8_t{0}};
}

std::uint8_t& at(DisplayData& data, std::int32_t offset)
{
    return data.bytes[static_cast<std::size_t>(offset)];
}

void writeNewDescriptor(DisplayData& data, std::int32_t offset, bool version14)
{
    EdidDescriptors::startDisplayDescriptor(data, offset, EdidLayout::rangeLimitsTag);
    at(data, offset + timingSupportOffset) = version14 ? limitsOnly : defaultFormula;
    const auto padding = data.bytes.begin() + offset + paddingOffset;
    std::fill(padding, data.bytes.begin() + offset + EdidLayout::descriptorSize, std::uint8_t{' '});
    *padding = EdidLayout::textEnd;
}

void writeClock(DisplayData& data, std::int32_t offset, int megahertz, bool version14)
{
    // Rounded up to whole 10 MHz units: 163 MHz gives 17, a stated limit of 170 MHz.
    const int units = (megahertz + clockUnitMHz - 1) / clockUnitMHz;
    at(data, offset + maxPixelClockOffset) = static_cast<std::uint8_t>(units);
    // A CVT descriptor takes quarter MHz steps off the rounded-up clock.
    if (version14 && byteAt(data, offset + timingSupportOffset) == cvtSupported) {
        // Tracing 163 MHz: (170 - 163) * 4 is 28 quarter steps, stored as 28 << 2 above the two
        // low bits that are kept. The difference is 0 to 9, so the steps stay within six bits.
        const int steps = (units * clockUnitMHz - megahertz) * cvtStepsPerMHz;
        std::uint8_t& refinement = at(data, offset + cvtClockOffset);
        refinement = static_cast<std::uint8_t>((refinement & cvtClockMask) | steps << cvtClockShift);
    }
}

} // namespace

void EdidRangeLimitsEdit::write(DisplayData& data, const Limits& limits)
{
    const bool version14 = byteAt(data, EdidLayout::revisionOffset) >= revisionWithOffsets;
    const EncodedRange vertical = encodeRange(limits.minVerticalHz, limits.maxVerticalHz, version14);
    const EncodedRange horizontal = encodeRange(limits.minHorizontalKHz, limits.maxHorizontalKHz, version14);
    const auto existing = EdidDescriptors::find(data, EdidLayout::rangeLimitsTag);
    // writeNewDescriptor sets no clock byte, so a fresh descriptor needs the clock given here.
    if (!existing && !limits.maxPixelClockMHz) {
        throw L"The EDID has no range limits yet: give the maximum pixel clock too.";
    }
    const std::int32_t offset = EdidDescriptors::findOrTakeUnused(data, EdidLayout::rangeLimitsTag);
    if (limits.maxPixelClockMHz && (*limits.maxPixelClockMHz < 1 || *limits.maxPixelClockMHz > maxClockMHz)) {
        throw L"The maximum pixel clock goes from 1 to 2550 MHz.";
    }
    if (!existing) {
        writeNewDescriptor(data, offset, version14);
    }
    at(data, offset + minVerticalOffset) = vertical.minimum;
    at(data, offset + maxVerticalOffset) = vertical.maximum;
    at(data, offset + minHorizontalOffset) = horizontal.minimum;
    at(data, offset + maxHorizontalOffset) = horizontal.maximum;
    // Before version 1.4 the flags byte is not touched here.
    if (version14) {
        at(data, offset + flagsOffset) =
            static_cast<std::uint8_t>(vertical.flags << verticalFlagsShift | horizontal.flags << horizontalFlagsShift);
    }
    if (limits.maxPixelClockMHz) {
        writeClock(data, offset, *limits.maxPixelClockMHz, version14);
    }
    data.fixChecksum(0, EdidLayout::blockSize);
}
