/*
 * Converts between a DetailedTiming and the 18 bytes of a detailed timing descriptor, where most
 * figures are split into a low byte and high bits packed into shared bytes. decode reads whatever
 * bytes lie at the offset. encode first runs checkFits, so a figure too large for its field raises
 * a message before any byte is written; it then zeros the descriptor and packs every field back.
 * refreshRate, refreshHz and horizontalRateHz derive rates from the totals and the pixel clock in
 * integer arithmetic only.
 */
#include "data/edid/DetailedTiming.h"

#include "data/block/DisplayDataLayout.h"

#include <algorithm>

namespace {

using DetailedTimingLayout::horizontalFrontPorchOffset;
using DetailedTimingLayout::horizontalSyncOffset;
using DetailedTimingLayout::imageHeightOffset;
using DetailedTimingLayout::imageHighOffset;
using DetailedTimingLayout::imageWidthOffset;
using DetailedTimingLayout::porchSyncHighOffset;
using DetailedTimingLayout::verticalPorchSyncOffset;

// Field widths: the clock fills two bytes. Active, blanking and image sizes have 8 low bits plus 4
// high bits. Horizontal porch and sync have 8 plus 2. Vertical porch and sync have 4 plus 2.
constexpr std::int32_t maxClockUnits = 0xFFFF;
constexpr int maxTwelveBits = 0xFFF;
constexpr int maxTenBits = 0x3FF;
constexpr int maxSixBits = 0x3F;

// Digital separate sync, with the polarity of each.
constexpr std::uint8_t digitalSeparateSync = 0x18;
constexpr std::uint8_t verticalPositiveFlag = 0x04;
constexpr std::uint8_t horizontalPositiveFlag = 0x02;

int low(const DisplayData& data, std::int32_t offset)
{
    return byteAt(data, offset);
}

// Eight low bits, with four more from one nibble of a shared byte.
int twelveBits(const DisplayData& data, std::int32_t lowOffset, std::int32_t highOffset, int shift)
{
    // Example: a low byte 0x80 and a shared byte 0x7n with shift 4 give 0x780, which is 1920.
    return low(data, lowOffset) | ((byteAt(data, highOffset) >> shift) & 0x0F) << 8;
}

} // namespace

DetailedTiming DetailedTiming::decode(const DisplayData& data, std::int32_t offset)
{
    DetailedTiming timing;
    // The clock is stored low byte first in units of pixelClockKHzUnit; the product is kHz.
    timing.pixelClockKHz = (low(data, offset) | low(data, offset + 1) << 8) * DetailedTimingLayout::pixelClockKHzUnit;
    timing.horizontalActive = twelveBits(data, offset + DetailedTimingLayout::horizontalActiveOffset,
                                         offset + DetailedTimingLayout::horizontalHighNibblesOffset, 4);
    timing.horizontalBlank = twelveBits(data, offset + DetailedTimingLayout::horizontalBlankingOffset,
                                        offset + DetailedTimingLayout::horizontalHighNibblesOffset, 0);
    timing.verticalActive = twelveBits(data, offset + DetailedTimingLayout::verticalActiveOffset,
                                       offset + DetailedTimingLayout::verticalHighNibblesOffset, 4);
    timing.verticalBlank = twelveBits(data, offset + DetailedTimingLayout::verticalBlankingOffset,
                                      offset + DetailedTimingLayout::verticalHighNibblesOffset, 0);
    // Shared high bits of the four porch and sync fields: bits 7-6 hold the horizontal front
    // porch, 5-4 the horizontal sync, 3-2 the vertical front porch and 1-0 the vertical sync.
    const int high = byteAt(data, offset + porchSyncHighOffset);
    const int vertical = byteAt(data, offset + verticalPorchSyncOffset);
    timing.horizontalFrontPorch = low(data, offset + horizontalFrontPorchOffset) | (high >> 6 & 0x03) << 8;
    timing.horizontalSync = low(data, offset + horizontalSyncOffset) | (high >> 4 & 0x03) << 8;
    // The vertical figures keep their four low bits as the two nibbles of one byte, so their two
    // high bits enter at bit 4, giving six bits in all.
    timing.verticalFrontPorch = (vertical >> 4) | (high >> 2 & 0x03) << 4;
    timing.verticalSync = (vertical & 0x0F) | (high & 0x03) << 4;
    timing.imageWidthMm = twelveBits(data, offset + imageWidthOffset, offset + imageHighOffset, 4);
    timing.imageHeightMm = twelveBits(data, offset + imageHeightOffset, offset + imageHighOffset, 0);
    // Only the interlace bit and the two polarity bits are read, whatever sync type the other bits
    // give.
    const std::uint8_t flags = byteAt(data, offset + DetailedTimingLayout::flagsOffset);
    timing.interlaced = (flags & DetailedTimingLayout::interlacedFlag) != 0;
    timing.verticalSyncPositive = (flags & verticalPositiveFlag) != 0;
    timing.horizontalSyncPositive = (flags & horizontalPositiveFlag) != 0;
    return timing;
}

void DetailedTiming::checkFits() const
{
    // A zero or negative clock is refused, as is one above 0xFFFF units. The test is in whole
    // units, as encode stores them.
    if (pixelClockKHz <= 0 || pixelClockKHz / DetailedTimingLayout::pixelClockKHzUnit > maxClockUnits) {
        throw L"The pixel clock does not fit a detailed timing, which holds at most 655.35 MHz.";
    }
    // Each figure is compared with the largest value its packed field can hold.
    if (std::max({horizontalActive, horizontalBlank, verticalActive, verticalBlank, imageWidthMm, imageHeightMm})
            > maxTwelveBits
        || std::max(horizontalFrontPorch, horizontalSync) > maxTenBits
        || std::max(verticalFrontPorch, verticalSync) > maxSixBits) {
        throw L"The mode is larger than a detailed timing can describe.";
    }
}

void DetailedTiming::encode(DisplayData& data, std::int32_t offset) const
{
    // Checking before any write means a timing that does not fit leaves data unchanged.
    checkFits();
    // at writes through data.bytes without a bounds check, so offset plus the descriptor size must
    // lie within the data.
    const auto at = [&data, offset](std::int32_t field) -> std::uint8_t& {
        return data.bytes[static_cast<std::size_t>(offset + field)];
    };
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
    const auto nibbles = [](int high, int lowValue) {
        // The high nibble takes bits 11-8 of high, and the low nibble those of lowValue; checkFits
        // keeps both below 4096. Example: 1920 (0x780) and 280 (0x118) give 0x71.
        return static_cast<std::uint8_t>((high >> 8) << 4 | lowValue >> 8);
    };
    // Zeroing first leaves every bit not written below at zero, including the flag bits other than
    // interlace, sync type and polarity.
    std::fill(data.bytes.begin() + offset, data.bytes.begin() + offset + EdidLayout::descriptorSize, std::uint8_t{0});
    // Any remainder below one clock unit is dropped.
    const std::int32_t units = pixelClockKHz / DetailedTimingLayout::pixelClockKHzUnit;
    at(0) = byte(units);
    at(1) = byte(units >> 8);
    at(DetailedTimingLayout::horizontalActiveOffset) = byte(horizontalActive);
    at(DetailedTimingLayout::horizontalBlankingOffset) = byte(horizontalBlank);
    at(DetailedTimingLayout::horizontalHighNibblesOffset) = nibbles(horizontalActive, horizontalBlank);
    at(DetailedTimingLayout::verticalActiveOffset) = byte(verticalActive);
    at(DetailedTimingLayout::verticalBlankingOffset) = byte(verticalBlank);
    at(DetailedTimingLayout::verticalHighNibblesOffset) = nibbles(verticalActive, verticalBlank);
    at(horizontalFrontPorchOffset) = byte(horizontalFrontPorch);
    at(horizontalSyncOffset) = byte(horizontalSync);
    // The masks keep the low nibbles; each field's two high bits go into porchSyncHighOffset next.
    at(verticalPorchSyncOffset) = static_cast<std::uint8_t>((verticalFrontPorch & 0x0F) << 4 | (verticalSync & 0x0F));
    at(porchSyncHighOffset) = static_cast<std::uint8_t>((horizontalFrontPorch >> 8) << 6 | (horizontalSync >> 8) << 4
                                                        | (verticalFrontPorch >> 4) << 2 | (verticalSync >> 4));
    at(imageWidthOffset) = byte(imageWidthMm);
    at(imageHeightOffset) = byte(imageHeightMm);
    at(imageHighOffset) = nibbles(imageWidthMm, imageHeightMm);
    // The sync type is always written as digital separate sync, whatever the source flags held.
    at(DetailedTimingLayout::flagsOffset) = static_cast<std::uint8_t>(
        (interlaced ? DetailedTimingLayout::interlacedFlag : 0) | digitalSeparateSync
        | (verticalSyncPositive ? verticalPositiveFlag : 0) | (horizontalSyncPositive ? horizontalPositiveFlag : 0));
}

// Computes the rate as clock over horizontal total times vertical total. It counts in half lines
// so that an interlaced field's extra half line stays an integer.
std::optional<std::int64_t> DetailedTiming::refreshRate(std::int64_t unitsPerHz) const
{
    const std::int64_t horizontalTotal = horizontalActive + horizontalBlank;
    const std::int64_t verticalTotal = verticalActive + verticalBlank;
    const std::int64_t clockHz = std::int64_t{pixelClockKHz} * 1000;
    // The two fields of a frame share its odd line, so each field takes
    // half a line more than it declares.
    const std::int64_t halfLines = interlaced ? 2 * verticalTotal + 1 : 2 * verticalTotal;
    // For an interlaced timing a zero vertical total still gives halfLines 1, so only the
    // horizontal total can leave the rate empty.
    if (horizontalTotal == 0 || (!interlaced && verticalTotal == 0)) {
        return std::nullopt;
    }
    const std::int64_t denominator = horizontalTotal * halfLines;
    // This is 2 * clockHz * unitsPerHz / denominator, rounded half up by adding denominator before
    // dividing by twice it. Example: 148500 kHz, totals 2200 and 1125, unitsPerHz 100. That gives
    // (59400000000 + 4950000) / 9900000 = 6000.
    return (2 * clockHz * unitsPerHz * 2 + denominator) / (denominator * 2);
}

int DetailedTiming::refreshHz() const
{
    // The whole-Hz rate, with an empty rate reported as 0.
    return static_cast<int>(refreshRate(1).value_or(0));
}

std::int64_t DetailedTiming::horizontalRateHz() const
{
    const std::int64_t horizontalTotal = horizontalActive + horizontalBlank;
    // The result is truncated to whole Hz. Example: 148500 kHz over a total of 2200 gives 67500.
    return horizontalTotal == 0 ? 0 : std::int64_t{pixelClockKHz} * 1000 / horizontalTotal;
}
