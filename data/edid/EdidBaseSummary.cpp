#include "data/edid/EdidBaseSummary.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidManufactureDate.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edid/EdidText.h"

#include <array>
#include <tuple>
#include <utility>

namespace {

// Version 1.4 digital input: bit depth code in bits 6-4, interface in 3-0.
constexpr int bitDepthShift = 4;
constexpr std::uint8_t bitDepthMask = 0x07;
constexpr std::uint8_t interfaceMask = 0x0F;
constexpr int revisionWithDigitalDetails = 4;
constexpr std::array<const char*, 6> interfaces = {nullptr, "DVI", "HDMI-a", "HDMI-b", "MDDI", "DisplayPort"};

// From version 1.4 a single zero size byte makes the other one an aspect
// ratio: landscape (value + 99) / 100, portrait 100 / (value + 99).
constexpr int revisionWithAspectRatio = 4;
constexpr int aspectRatioBase = 99;
constexpr int hundredSquared = 100 * 100;

// The preferred timing fills the first descriptor place.
constexpr std::int32_t timingOffset = EdidLayout::descriptorOffsets[0];

// The range limits count the pixel clock in MHz; the summary gives kHz.
constexpr std::int32_t kHzPerMHz = 1000;
constexpr std::int32_t maxPixelClockKHzUnit = RangeLimitsLayout::pixelClockMHzUnit * kHzPerMHz;
constexpr std::int32_t cvtClockKHzStep = kHzPerMHz / RangeLimitsLayout::cvtClockStepsPerMHz;

int word(const DisplayData& data, std::int32_t offset)
{
    return byteAt(data, offset) | byteAt(data, offset + 1) << 8;
}

// Eight low bits plus four high bits from a nibble of a shared byte.
int twelveBits(const DisplayData& data, std::int32_t lowOffset, std::int32_t nibblesOffset, bool highNibble)
{
    const std::uint8_t nibbles = byteAt(data, nibblesOffset);
    return byteAt(data, lowOffset) | ((highNibble ? nibbles >> 4 : nibbles & 0x0F) << 8);
}

std::optional<std::uint32_t> decodeSerialNumber(const DisplayData& data)
{
    const std::uint32_t value = EdidSerialNumber::read(data);
    // Zero says the block gives no serial number here.
    return value != 0 ? std::optional<std::uint32_t>(value) : std::nullopt;
}

void decodeDate(const DisplayData& data, EdidBaseSummary& summary)
{
    const EdidManufactureDate date = EdidManufactureDate::read(data);
    if (date.week == EdidManufactureDate::modelYearWeek) {
        summary.modelYear = date.year;
        return;
    }
    summary.year = date.year;
    if (date.week != EdidManufactureDate::noWeek) {
        summary.week = date.week;
    }
}

void decodeInput(const DisplayData& data, EdidBaseSummary& summary)
{
    const std::uint8_t input = byteAt(data, EdidLayout::inputOffset);
    summary.digital = (input & EdidLayout::digitalInputBit) != 0;
    if (!summary.digital || summary.revision < revisionWithDigitalDetails) {
        return;
    }
    const int depthCode = (input >> bitDepthShift) & bitDepthMask;
    // Codes 1 to 6 stand for 6 to 16 bits; 0 is undefined and 7 reserved.
    if (depthCode >= 1 && depthCode <= 6) {
        summary.bitsPerColor = 4 + 2 * depthCode;
    }
    const auto interfaceCode = static_cast<std::size_t>(input & interfaceMask);
    if (interfaceCode < interfaces.size() && interfaces[interfaceCode] != nullptr) {
        summary.digitalInterface = interfaces[interfaceCode];
    }
}

void decodeScreen(const DisplayData& data, EdidBaseSummary& summary)
{
    const int width = byteAt(data, EdidLayout::screenWidthCmOffset);
    const int height = byteAt(data, EdidLayout::screenHeightCmOffset);
    if (width != 0 && height != 0) {
        summary.screenSize = EdidBaseSummary::ScreenSize{width, height};
    } else if (summary.revision >= revisionWithAspectRatio && width != 0) {
        summary.aspectRatio = EdidBaseSummary::AspectRatio{width + aspectRatioBase, false};
    } else if (summary.revision >= revisionWithAspectRatio && height != 0) {
        const int divisor = height + aspectRatioBase;
        summary.aspectRatio = EdidBaseSummary::AspectRatio{(hundredSquared + divisor / 2) / divisor, true};
    }
}

// Hundredths of numerator / denominator, rounded half up.
std::int64_t roundedHundredths(std::int64_t numerator, std::int64_t denominator)
{
    return (numerator * 100 * 2 + denominator) / (denominator * 2);
}

std::optional<EdidBaseSummary::Timing> decodePreferredTiming(const DisplayData& data)
{
    const std::int32_t clock = word(data, timingOffset);
    // A zero clock makes the place a display descriptor instead.
    if (clock == 0) {
        return std::nullopt;
    }
    EdidBaseSummary::Timing timing;
    timing.pixelClockKHz = clock * DetailedTimingLayout::pixelClockKHzUnit;
    timing.interlaced =
        (byteAt(data, timingOffset + DetailedTimingLayout::flagsOffset) & DetailedTimingLayout::interlacedFlag) != 0;
    const std::int32_t hNibbles = timingOffset + DetailedTimingLayout::horizontalHighNibblesOffset;
    const std::int32_t vNibbles = timingOffset + DetailedTimingLayout::verticalHighNibblesOffset;
    timing.width = twelveBits(data, timingOffset + DetailedTimingLayout::horizontalActiveOffset, hNibbles, true);
    const int fieldHeight = twelveBits(data, timingOffset + DetailedTimingLayout::verticalActiveOffset, vNibbles, true);
    const std::int64_t horizontalTotal =
        timing.width + twelveBits(data, timingOffset + DetailedTimingLayout::horizontalBlankingOffset, hNibbles, false);
    const std::int64_t verticalTotal =
        fieldHeight + twelveBits(data, timingOffset + DetailedTimingLayout::verticalBlankingOffset, vNibbles, false);
    const std::int64_t clockHz = std::int64_t{timing.pixelClockKHz} * 1000;
    timing.height = timing.interlaced ? 2 * fieldHeight : fieldHeight;
    // The two fields of a frame share its odd line, so each field takes
    // half a line more than it declares.
    if (timing.interlaced && horizontalTotal != 0) {
        timing.refreshHundredthsHz = roundedHundredths(2 * clockHz, horizontalTotal * (2 * verticalTotal + 1));
    } else if (!timing.interlaced && horizontalTotal != 0 && verticalTotal != 0) {
        timing.refreshHundredthsHz = roundedHundredths(clockHz, horizontalTotal * verticalTotal);
    }
    return timing;
}

std::optional<std::int32_t> rangeLimitsDescriptor(const DisplayData& data)
{
    for (const std::int32_t offset : EdidLayout::descriptorOffsets) {
        if (byteAt(data, offset) == 0 && byteAt(data, offset + 1) == 0 && byteAt(data, offset + 2) == 0
            && byteAt(data, offset + EdidLayout::descriptorTagOffset) == EdidLayout::rangeLimitsTag) {
            return offset;
        }
    }
    return std::nullopt;
}

// The minimum and maximum of one rate with the offsets its flags add.
std::pair<int, int> rateRange(const DisplayData& data, std::int32_t descriptor, std::int32_t minOffset,
                              std::int32_t maxOffset, int flagsShift, bool withOffsets)
{
    const int flags = withOffsets
        ? (byteAt(data, descriptor + RangeLimitsLayout::flagsOffset) >> flagsShift) & RangeLimitsLayout::rateFlagsMask
        : 0;
    const bool minimumRaised = flags == RangeLimitsLayout::bothRatesOffsetFlag;
    const bool maximumRaised = minimumRaised || flags == RangeLimitsLayout::maxRateOffsetFlag;
    const int minimum = byteAt(data, descriptor + minOffset) + (minimumRaised ? RangeLimitsLayout::rateOffset : 0);
    const int maximum = byteAt(data, descriptor + maxOffset) + (maximumRaised ? RangeLimitsLayout::rateOffset : 0);
    return {minimum, maximum};
}

std::optional<EdidBaseSummary::RangeLimits> decodeRangeLimits(const DisplayData& data, int revision)
{
    const auto descriptor = rangeLimitsDescriptor(data);
    if (!descriptor) {
        return std::nullopt;
    }
    const bool version14 = revision >= RangeLimitsLayout::revisionWithRateOffsets;
    EdidBaseSummary::RangeLimits limits;
    std::tie(limits.minVerticalHz, limits.maxVerticalHz) =
        rateRange(data, *descriptor, RangeLimitsLayout::minVerticalOffset, RangeLimitsLayout::maxVerticalOffset,
                  RangeLimitsLayout::verticalFlagsShift, version14);
    std::tie(limits.minHorizontalKHz, limits.maxHorizontalKHz) =
        rateRange(data, *descriptor, RangeLimitsLayout::minHorizontalOffset, RangeLimitsLayout::maxHorizontalOffset,
                  RangeLimitsLayout::horizontalFlagsShift, version14);
    limits.maxPixelClockKHz = byteAt(data, *descriptor + RangeLimitsLayout::maxPixelClockOffset) * maxPixelClockKHzUnit;
    if (version14
        && byteAt(data, *descriptor + RangeLimitsLayout::timingSupportOffset) == RangeLimitsLayout::cvtSupported) {
        limits.maxPixelClockKHz -=
            (byteAt(data, *descriptor + RangeLimitsLayout::cvtClockOffset) >> RangeLimitsLayout::cvtClockShift)
            * cvtClockKHzStep;
    }
    return limits;
}

} // namespace

std::optional<EdidBaseSummary> EdidBaseSummary::decode(const DisplayData& data)
{
    if (!data.isEdid()) {
        return std::nullopt;
    }
    EdidBaseSummary summary;
    summary.manufacturer = EdidText::manufacturer(data);
    summary.productCode = static_cast<std::uint16_t>(word(data, EdidLayout::productCodeOffset));
    summary.serialNumber = decodeSerialNumber(data);
    summary.serialText = EdidText::descriptor(data, EdidLayout::serialTextTag);
    decodeDate(data, summary);
    summary.version = byteAt(data, EdidLayout::versionOffset);
    summary.revision = byteAt(data, EdidLayout::revisionOffset);
    decodeInput(data, summary);
    decodeScreen(data, summary);
    summary.preferredTiming = decodePreferredTiming(data);
    summary.monitorName = EdidText::descriptor(data, EdidLayout::productNameTag);
    summary.rangeLimits = decodeRangeLimits(data, summary.revision);
    summary.extensionCount = byteAt(data, EdidLayout::extensionCountOffset);
    return summary;
}
