/*
 * Builds an EdidBaseSummary from an EDID base block, or returns none when the data is not an EDID.
 * decode reads the fixed fields itself and hands the date, input, screen and preferred timing to
 * helpers that fill the summary in place. Text, serial number and range limits come from the
 * EdidText, EdidSerialNumber and EdidRangeLimits readers. The revision must be stored before
 * decodeInput and decodeScreen run, since both decide on it what to read.
 */
#include "data/edid/EdidBaseSummary.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/DetailedTiming.h"
#include "data/edid/EdidDescriptors.h"
#include "data/edid/EdidManufactureDate.h"
#include "data/edid/EdidRangeLimits.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edid/EdidText.h"

#include <array>

namespace {

// Version 1.4 digital input: bit depth code in bits 6-4, interface in 3-0.
constexpr int bitDepthShift = 4;
constexpr std::uint8_t bitDepthMask = 0x07;
constexpr std::uint8_t interfaceMask = 0x0F;
constexpr int revisionWithDigitalDetails = 4;
// Interface names are indexed by the low nibble; code 0 and codes from 6 up leave digitalInterface
// empty.
constexpr std::array<const char*, 6> interfaces = {nullptr, "DVI", "HDMI-a", "HDMI-b", "MDDI", "DisplayPort"};

// From version 1.4 a single zero size byte makes the other one an aspect
// ratio: landscape (value + 99) / 100, portrait 100 / (value + 99).
constexpr int revisionWithAspectRatio = 4;
constexpr int aspectRatioBase = 99;
// The numerator of the portrait ratio, so that the quotient is in hundredths.
constexpr int hundredSquared = 100 * 100;

// The preferred timing fills the first descriptor place.
constexpr std::int32_t timingOffset = EdidLayout::descriptorOffsets[0];

// Makes refreshRate count in hundredths of a Hz, so 60 Hz is 6000.
constexpr std::int64_t hundredthsPerHz = 100;

int word(const DisplayData& data, std::int32_t offset)
{
    // A 16-bit value stored low byte first.
    return byteAt(data, offset) | byteAt(data, offset + 1) << 8;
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
    // A model year replaces the date: neither year nor week is set.
    if (date.week == EdidManufactureDate::modelYearWeek) {
        summary.modelYear = date.year;
        return;
    }
    summary.year = date.year;
    // Week 0 keeps the year but leaves the week empty.
    if (date.week != EdidManufactureDate::noWeek) {
        summary.week = date.week;
    }
}

void decodeInput(const DisplayData& data, EdidBaseSummary& summary)
{
    const std::uint8_t input = byteAt(data, EdidLayout::inputOffset);
    summary.digital = (input & EdidLayout::digitalInputBit) != 0;
    // Analog input and blocks before revision 4 give only the digital flag; bit depth and
    // interface stay empty.
    if (!summary.digital || summary.revision < revisionWithDigitalDetails) {
        return;
    }
    const int depthCode = (input >> bitDepthShift) & bitDepthMask;
    // Codes 1 to 6 stand for 6 to 16 bits; 0 is undefined and 7 reserved.
    if (depthCode >= 1 && depthCode <= 6) {
        // Example: code 1 gives 6 bits, code 4 gives 12 and code 6 gives 16.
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
    // Both bytes zero, or one zero before revision 4, leaves both screenSize and aspectRatio
    // empty.
    if (width != 0 && height != 0) {
        summary.screenSize = EdidBaseSummary::ScreenSize{width, height};
    } else if (summary.revision >= revisionWithAspectRatio && width != 0) {
        // Landscape: the hundredths are the byte plus 99, so a byte of 79 gives 178.
        summary.aspectRatio = EdidBaseSummary::AspectRatio{width + aspectRatioBase, false};
    } else if (summary.revision >= revisionWithAspectRatio && height != 0) {
        const int divisor = height + aspectRatioBase;
        // Portrait: 10000 over the divisor, rounded to nearest. Example: a byte of 34 gives
        // divisor 133, and (10000 + 66) / 133 = 75.
        summary.aspectRatio = EdidBaseSummary::AspectRatio{(hundredSquared + divisor / 2) / divisor, true};
    }
}

std::optional<EdidBaseSummary::Timing> decodePreferredTiming(const DisplayData& data)
{
    // A zero clock makes the place a display descriptor instead.
    if (!EdidDescriptors::isDetailedTiming(data, timingOffset)) {
        return std::nullopt;
    }
    const DetailedTiming detailed = DetailedTiming::decode(data, timingOffset);
    EdidBaseSummary::Timing timing;
    timing.pixelClockKHz = detailed.pixelClockKHz;
    timing.interlaced = detailed.interlaced;
    timing.width = detailed.horizontalActive;
    // The frame has twice the lines that an interlaced timing declares for one field.
    timing.height = detailed.interlaced ? 2 * detailed.verticalActive : detailed.verticalActive;
    timing.refreshHundredthsHz = detailed.refreshRate(hundredthsPerHz);
    return timing;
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
    // Stored here because decodeInput and decodeScreen, called next, test it.
    summary.revision = byteAt(data, EdidLayout::revisionOffset);
    decodeInput(data, summary);
    decodeScreen(data, summary);
    summary.preferredTiming = decodePreferredTiming(data);
    summary.monitorName = EdidText::descriptor(data, EdidLayout::productNameTag);
    summary.rangeLimits = EdidRangeLimits::read(data);
    // The declared count as stored, not compared with the length of the data.
    summary.extensionCount = byteAt(data, EdidLayout::extensionCountOffset);
    return summary;
}
