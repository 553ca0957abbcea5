/*
 * Lists the modes an EDID advertises and checks them against range limits. all joins, in order,
 * the established timings from a fixed table, the standard timings computed as normal-blanking CVT
 * timings, and every detailed timing, so each mode carries its refresh, line rate and clock.
 * Detailed timings are found by offset, first in the base block's descriptor places and then in
 * each CTA-861 block. They are decoded through DetailedTiming. outside keeps the modes that break
 * any limit.
 */
#include "data/edid/EdidModes.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/CtaBlocks.h"
#include "data/edid/CvtTiming.h"
#include "data/edid/DetailedTiming.h"
#include "data/edid/EdidDescriptors.h"

#include <array>

namespace {

// Bytes 35-37 of the base block: one bit per established timing, the
// first byte's bit 7 first. The rates are those of the modes the bits name.
constexpr std::int32_t establishedTimingsOffset = 35;
constexpr int establishedTimingBits = 17;
// Each entry gives width, height, interlaced, refresh in Hz, line rate in Hz and clock in kHz, in
// the order of Mode's fields; entry i belongs to bit i.
constexpr std::array<EdidModes::Mode, establishedTimingBits> establishedTimings = {{
    {720, 400, false, 70, 31467, 28320},
    {720, 400, false, 88, 39444, 35500},
    {640, 480, false, 60, 31469, 25175},
    {640, 480, false, 67, 35000, 30240},
    {640, 480, false, 73, 37861, 31500},
    {640, 480, false, 75, 37500, 31500},
    {800, 600, false, 56, 35156, 36000},
    {800, 600, false, 60, 37879, 40000},
    {800, 600, false, 72, 48077, 50000},
    {800, 600, false, 75, 46875, 49500},
    {832, 624, false, 75, 49726, 57284},
    {1024, 768, true, 87, 35522, 44900},
    {1024, 768, false, 60, 48363, 65000},
    {1024, 768, false, 70, 56476, 75000},
    {1024, 768, false, 75, 60023, 78750},
    {1280, 1024, false, 75, 79976, 135000},
    {1152, 870, false, 75, 68681, 100000},
}};

// Standard timing: width / 8 - 31, then the aspect ratio in bits 7-6 and
// the refresh rate less 60 in bits 5-0.
constexpr int standardWidthBase = 31;
constexpr int standardWidthUnit = 8;
constexpr int standardAspectShift = 6;
constexpr std::uint8_t standardRefreshMask = 0x3F;
constexpr int standardRefreshBase = 60;
// Before version 1.3 the first ratio is 1:1, from then on 16:10.
constexpr int revisionWith16By10 = 3;

struct Ratio {
    int width;
    int height;
};

EdidModes::Mode detailedMode(const DetailedTiming& timing)
{
    // The frame height doubles an interlaced timing's field lines; the refresh is 0 when the
    // totals are zero.
    return {timing.horizontalActive,   timing.interlaced ? 2 * timing.verticalActive : timing.verticalActive,
            timing.interlaced,         timing.refreshHz(),
            timing.horizontalRateHz(), timing.pixelClockKHz};
}

void addEstablished(const DisplayData& data, std::vector<EdidModes::Mode>& modes)
{
    for (int bit = 0; bit < establishedTimingBits; ++bit) {
        const std::uint8_t byte = byteAt(data, establishedTimingsOffset + bit / 8);
        // Bit n is in byte 35 + n / 8, counting from bit 7 down. Example: bit 9 is byte 36, bit 6.
        // Only the top bit of byte 37 is read.
        if ((byte >> (7 - bit % 8) & 1) != 0) {
            modes.push_back(establishedTimings[static_cast<std::size_t>(bit)]);
        }
    }
}

// A standard timing's rates are taken from the CVT timing of its mode,
// which gives them within a fraction of a kHz of any other formula.
void addStandard(const DisplayData& data, std::vector<EdidModes::Mode>& modes)
{
    for (std::int32_t i = 0; i < EdidLayout::standardTimingCount; ++i) {
        if (const auto size = EdidModes::standardTiming(data, i)) {
            // Every figure of the mode, size included, comes from the computed timing rather than
            // from the standard timing bytes.
            modes.push_back(detailedMode(
                CvtTiming::compute(size->width, size->height, size->refreshHz, CvtTiming::Blanking::normal)));
        }
    }
}

} // namespace

std::wstring EdidModes::Mode::name() const
{
    // Example: 1024x768i@87 for the interlaced established mode.
    return std::to_wstring(width) + L"x" + std::to_wstring(height) + (interlaced ? L"i" : L"") + L"@"
        + std::to_wstring(refreshHz);
}

std::vector<std::int32_t> EdidModes::detailedTimings(const DisplayData& data)
{
    std::vector<std::int32_t> result;
    // Every place with a nonzero clock counts, the first included, so the preferred timing leads
    // the list.
    for (const std::int32_t offset : EdidLayout::descriptorOffsets) {
        if (EdidDescriptors::isDetailedTiming(data, offset)) {
            result.push_back(offset);
        }
    }
    for (const std::int32_t start : CtaBlocks::starts(data)) {
        const auto timings = CtaBlocks::timings(data, start);
        result.insert(result.end(), timings.begin(), timings.end());
    }
    return result;
}

std::optional<EdidModes::Size> EdidModes::standardTiming(const DisplayData& data, std::int32_t index)
{
    const std::int32_t offset = EdidLayout::standardTimingsOffset + 2 * index;
    const std::uint8_t first = byteAt(data, offset);
    const std::uint8_t second = byteAt(data, offset + 1);
    // Both bytes at the unused marker, or a zero first byte, give none.
    if ((first == EdidLayout::unusedStandardTiming && second == EdidLayout::unusedStandardTiming) || first == 0) {
        return std::nullopt;
    }
    const bool with16By10 = byteAt(data, EdidLayout::revisionOffset) >= revisionWith16By10;
    const Ratio ratios[] = {with16By10 ? Ratio{16, 10} : Ratio{1, 1}, {4, 3}, {5, 4}, {16, 9}};
    // The top two bits index the ratio, so any value from 0 to 3 is in range.
    const Ratio ratio = ratios[second >> standardAspectShift];
    const int width = (first + standardWidthBase) * standardWidthUnit;
    // Example: bytes 0x81 and 0x40 give width (129 + 31) * 8 = 1280, ratio 4:3, height 960 and 60
    // Hz. The height division truncates.
    return Size{width, width * ratio.height / ratio.width, (second & standardRefreshMask) + standardRefreshBase};
}

std::vector<EdidModes::Mode> EdidModes::all(const DisplayData& data)
{
    std::vector<Mode> modes;
    addEstablished(data, modes);
    addStandard(data, modes);
    // Detailed modes go last, after the established and standard ones.
    const std::vector<Mode> timings = detailed(data);
    modes.insert(modes.end(), timings.begin(), timings.end());
    return modes;
}

std::vector<EdidModes::Mode> EdidModes::detailed(const DisplayData& data)
{
    std::vector<Mode> modes;
    for (const std::int32_t offset : detailedTimings(data)) {
        modes.push_back(detailedMode(DetailedTiming::decode(data, offset)));
    }
    return modes;
}

std::vector<EdidModes::Mode> EdidModes::outside(const std::vector<Mode>& modes, const EdidRangeLimits::Values& limits)
{
    constexpr std::int64_t hzPerKHz = 1000;
    std::vector<Mode> result;
    for (const Mode& mode : modes) {
        // A mode is outside when any bound fails. The bounds are inclusive, the kHz limits are
        // scaled to Hz, and only an upper clock limit is checked.
        if (mode.refreshHz < limits.minVerticalHz || mode.refreshHz > limits.maxVerticalHz
            || mode.horizontalRateHz < limits.minHorizontalKHz * hzPerKHz
            || mode.horizontalRateHz > limits.maxHorizontalKHz * hzPerKHz
            || mode.pixelClockKHz > limits.maxPixelClockKHz) {
            result.push_back(mode);
        }
    }
    return result;
}
