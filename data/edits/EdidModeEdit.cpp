/*
 * Adds, removes and promotes display modes in an EDID while keeping its layout rules. add puts a
 * new detailed timing in an unused base block descriptor or after a CTA-861 block's timings,
 * copies an image size into it and widens the range limits to cover it. remove clears one matching
 * detailed timing and every matching standard timing, and prefer swaps a timing into the base
 * block's first slot. add and remove work on a copy and assign it to data only at the end, so a
 * thrown message leaves data unchanged.
 */
#include "data/edits/EdidModeEdit.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/CtaBlocks.h"
#include "data/edid/EdidDescriptors.h"
#include "data/edid/EdidModes.h"
#include "data/edid/EdidRangeLimits.h"
#include "data/edits/EdidRangeLimitsEdit.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::int32_t baseBlock = 0;
constexpr std::int32_t preferredOffset = EdidLayout::descriptorOffsets[0];

constexpr int millimetresPerCentimetre = 10;

std::int32_t blockOf(std::int32_t offset)
{
    // Rounds down to the start of the block holding the offset: offset 200 gives 128.
    return offset / EdidLayout::blockSize * EdidLayout::blockSize;
}

void fixBlock(DisplayData& data, std::int32_t offset)
{
    data.fixChecksum(blockOf(offset), EdidLayout::blockSize);
}

// Interlaced timings never match, and the refresh is compared as refreshHz() gives it.
bool matches(const DetailedTiming& timing, const EdidModeEdit::Mode& mode)
{
    return !timing.interlaced && timing.horizontalActive == mode.width && timing.verticalActive == mode.height
        && timing.refreshHz() == mode.refreshHz;
}

// The first match in the order EdidModes::detailedTimings gives is returned.
std::optional<std::int32_t> findTiming(const DisplayData& data, const EdidModeEdit::Mode& mode)
{
    for (const std::int32_t offset : EdidModes::detailedTimings(data)) {
        if (matches(DetailedTiming::decode(data, offset), mode)) {
            return offset;
        }
    }
    return std::nullopt;
}

// The base block keeps its detailed timings before its display
// descriptors: a new timing takes the place after the last timing, and the
// display descriptors from there to the unused one move down by one.
std::int32_t makeBaseTimingPlace(DisplayData& data, std::int32_t unused)
{
    const auto& offsets = EdidLayout::descriptorOffsets;
    // place is the first slot that holds no detailed timing.
    const auto* place = std::find_if(offsets.begin(), offsets.end(), [&data](std::int32_t offset) {
        return !EdidDescriptors::isDetailedTiming(data, offset);
    });
    const auto begin = data.bytes.begin();
    // The descriptors from place up to the unused slot move one slot later, and the unused one is
    // overwritten. With slots at 54, 72, 90 and 108, timings at 54 and 72 and unused at 108, the
    // descriptor at 90 moves to 108 and 90 is returned. When place is the unused slot itself,
    // nothing moves.
    std::copy_backward(begin + *place, begin + unused, begin + unused + EdidLayout::descriptorSize);
    return *place;
}

// Where a new timing goes: an unused base block descriptor, else the end of
// a CTA-861 block's timings when 18 bytes are left before its checksum.
std::optional<std::int32_t> freeTimingPlace(const DisplayData& data)
{
    // The base block is tried first; CTA-861 blocks are tried, in order, only when it has no
    // unused descriptor.
    if (const auto unused = EdidDescriptors::unused(data)) {
        return unused;
    }
    for (const std::int32_t start : CtaBlocks::starts(data)) {
        const auto timings = CtaBlocks::timings(data, start);
        // With no timings yet, the new one goes where the block's timings start.
        const std::int32_t end =
            timings.empty() ? CtaBlocks::timingsStart(data, start) : timings.back() + EdidLayout::descriptorSize;
        // All 18 bytes must end at or before the checksum byte.
        if (end + EdidLayout::descriptorSize <= CtaBlocks::checksumOffset(start)) {
            return end;
        }
    }
    return std::nullopt;
}

void swapDescriptors(DisplayData& data, std::int32_t first, std::int32_t second)
{
    std::swap_ranges(data.bytes.begin() + first, data.bytes.begin() + first + EdidLayout::descriptorSize,
                     data.bytes.begin() + second);
}

// The timings after the removed one move up; the space left is zeroed.
void removeCtaTiming(DisplayData& data, std::int32_t offset)
{
    const std::int32_t start = blockOf(offset);
    const auto end = data.bytes.begin() + CtaBlocks::checksumOffset(start);
    const auto removed = data.bytes.begin() + offset;
    // Everything after the removed timing, up to the checksum, moves 18 bytes earlier; the last 18
    // bytes before the checksum are then zeroed.
    std::copy(removed + EdidLayout::descriptorSize, end, removed);
    std::fill(end - EdidLayout::descriptorSize, end, std::uint8_t{0});
    // The native timings are counted among the first ones; never more of
    // them than are left.
    std::uint8_t& flags = data.bytes[static_cast<std::size_t>(start + CtaLayout::flagsOffset)];
    // The timings are counted after the move: a native count of 3 with 2 timings left becomes 2.
    const auto left = static_cast<int>(CtaBlocks::timings(data, start).size());
    if ((flags & CtaLayout::nativeTimingsMask) > left) {
        flags = static_cast<std::uint8_t>((flags & ~CtaLayout::nativeTimingsMask) | left);
    }
    fixBlock(data, start);
}

constexpr const wchar_t* onlyTimingMessage = L"The mode is the base block's only detailed timing, which must stay.";

// Another detailed timing of the base block than its first.
std::optional<std::int32_t> otherBaseTiming(const DisplayData& data)
{
    const auto& offsets = EdidLayout::descriptorOffsets;
    // The search starts at the second slot, because the first is the one that needs a replacement.
    const auto* next = std::find_if(offsets.begin() + 1, offsets.end(), [&data](std::int32_t other) {
        return EdidDescriptors::isDetailedTiming(data, other);
    });
    return next == offsets.end() ? std::nullopt : std::optional<std::int32_t>(*next);
}

// When the base block's first timing goes, another of its detailed timings
// takes its place.
void removeBaseTiming(DisplayData& data, std::int32_t offset)
{
    // The first slot must keep a timing, so another one is swapped in and the slot it came from is
    // cleared instead. The dereference relies on remove having refused to take the base block's
    // only timing.
    if (offset == preferredOffset) {
        const std::int32_t next = *otherBaseTiming(data);
        swapDescriptors(data, preferredOffset, next);
        offset = next;
    }
    // The cleared slot becomes an unused display descriptor, and the base block checksum is
    // refreshed.
    EdidDescriptors::startDisplayDescriptor(data, offset, EdidLayout::unusedDescriptorTag);
    fixBlock(data, baseBlock);
}

bool standardTimingMatches(const DisplayData& data, std::int32_t index, const EdidModeEdit::Mode& mode)
{
    // An index that holds no timing gives nothing and never matches.
    const auto size = EdidModes::standardTiming(data, index);
    return size && size->width == mode.width && size->height == mode.height && size->refreshHz == mode.refreshHz;
}

bool removeStandardTimings(DisplayData& data, const EdidModeEdit::Mode& mode)
{
    bool removed = false;
    for (std::int32_t i = 0; i < EdidLayout::standardTimingCount; ++i) {
        if (standardTimingMatches(data, i, mode)) {
            // Each standard timing takes two bytes, so index 3 lies at standardTimingsOffset + 6.
            const std::int32_t offset = EdidLayout::standardTimingsOffset + 2 * i;
            data.bytes[static_cast<std::size_t>(offset)] = EdidLayout::unusedStandardTiming;
            data.bytes[static_cast<std::size_t>(offset + 1)] = EdidLayout::unusedStandardTiming;
            removed = true;
        }
    }
    // Every matching slot is cleared, not just the first, and the checksum is fixed once.
    if (removed) {
        fixBlock(data, baseBlock);
    }
    return removed;
}

constexpr std::int64_t milliPerUnit = 1000;

// Thousandths to whole units, rounded up.
std::int64_t roundedUp(std::int64_t thousandths)
{
    // e.g. 59951 gives 60, and 60000 stays 60.
    return (thousandths + milliPerUnit - 1) / milliPerUnit;
}

// Range limits that leave out a timing make it invalid: they widen to take
// it in, which raises a message when the EDID's version cannot hold them.
void widenRangeLimits(DisplayData& data, const DetailedTiming& timing)
{
    const auto limits = EdidRangeLimits::read(data);
    // The vertical rate is in thousandths of a hertz; horizontalRateHz is in hertz, so the same
    // thousandths-to-units rounding turns it into kHz.
    const auto verticalMilliHz = timing.refreshRate(milliPerUnit);
    // Without range limits, or when a rate of the timing cannot be computed, nothing is written.
    if (!limits || !verticalMilliHz || timing.horizontalRateHz() == 0) {
        return;
    }
    const std::int64_t horizontalHz = timing.horizontalRateHz();
    EdidRangeLimitsEdit::Limits wide;
    // Minimums round down and maximums round up, so the range surely contains the timing: 59.951
    // Hz widens a 60 to 75 Hz range to 59 to 75.
    wide.minVerticalHz = std::min<int>(limits->minVerticalHz, static_cast<int>(*verticalMilliHz / milliPerUnit));
    wide.maxVerticalHz = std::max<int>(limits->maxVerticalHz, static_cast<int>(roundedUp(*verticalMilliHz)));
    wide.minHorizontalKHz = std::min<int>(limits->minHorizontalKHz, static_cast<int>(horizontalHz / milliPerUnit));
    wide.maxHorizontalKHz = std::max<int>(limits->maxHorizontalKHz, static_cast<int>(roundedUp(horizontalHz)));
    // Nothing is written when the timing already lies within every limit, so an EDID that needs no
    // change cannot raise the message.
    if (wide.minVerticalHz == limits->minVerticalHz && wide.maxVerticalHz == limits->maxVerticalHz
        && wide.minHorizontalKHz == limits->minHorizontalKHz && wide.maxHorizontalKHz == limits->maxHorizontalKHz
        && timing.pixelClockKHz <= limits->maxPixelClockKHz) {
        return;
    }
    // The clock becomes whole MHz rounded up and never drops below the old maximum: 148500 kHz
    // gives 149.
    wide.maxPixelClockMHz = static_cast<int>(roundedUp(std::max(limits->maxPixelClockKHz, timing.pixelClockKHz)));
    EdidRangeLimitsEdit::write(data, wide, EdidRangeLimitsEdit::ModeCheck::skip);
}

} // namespace

void EdidModeEdit::add(DisplayData& data, const DetailedTiming& timing)
{
    // If a progressive timing of the same size and refresh is already present, add does nothing.
    if (findTiming(data, {timing.horizontalActive, timing.verticalActive, timing.refreshHz()})) {
        return;
    }
    const auto place = freeTimingPlace(data);
    if (!place) {
        throw L"No room for another detailed timing: the base block has no unused descriptor and no CTA-861 "
              L"block has 18 bytes free.";
    }
    // All writes go to a copy, so a throw from widenRangeLimits leaves data untouched.
    DisplayData changed = data;
    DetailedTiming placed = timing;
    // The new timing takes the image size from the preferred one, else from
    // the screen size in centimetres.
    if (EdidDescriptors::isDetailedTiming(data, preferredOffset)) {
        const DetailedTiming preferred = DetailedTiming::decode(data, preferredOffset);
        placed.imageWidthMm = preferred.imageWidthMm;
        placed.imageHeightMm = preferred.imageHeightMm;
    } else {
        // With no preferred timing, the screen size in centimetres is scaled: 53 cm gives 530 mm.
        placed.imageWidthMm = byteAt(data, EdidLayout::screenWidthCmOffset) * millimetresPerCentimetre;
        placed.imageHeightMm = byteAt(data, EdidLayout::screenHeightCmOffset) * millimetresPerCentimetre;
    }
    // A place inside the base block first gets room made, so timings stay before display
    // descriptors; a CTA-861 place needs no shifting.
    const std::int32_t offset = *place < EdidLayout::blockSize ? makeBaseTimingPlace(changed, *place) : *place;
    placed.encode(changed, offset);
    const std::int32_t block = blockOf(offset);
    // A CTA-861 block with a timings offset of 0 has no timings section; pointing the offset at
    // collectionOffset gives the new timing one.
    if (block != baseBlock && byteAt(changed, block + CtaLayout::timingsOffset) == 0) {
        changed.bytes[static_cast<std::size_t>(block + CtaLayout::timingsOffset)] =
            static_cast<std::uint8_t>(CtaLayout::collectionOffset);
    }
    fixBlock(changed, block);
    // The timing is decoded back from the bytes, so the limits cover it as stored, not as passed
    // in.
    widenRangeLimits(changed, DetailedTiming::decode(changed, offset));
    data = changed;
}

void EdidModeEdit::remove(DisplayData& data, const Mode& mode)
{
    DisplayData changed = data;
    std::optional<std::int32_t> timing;
    bool onlyBaseTiming = false;
    for (const std::int32_t offset : EdidModes::detailedTimings(changed)) {
        if (!matches(DetailedTiming::decode(changed, offset), mode)) {
            continue;
        }
        // The base block's only timing stays while another match can go.
        if (offset == preferredOffset && !otherBaseTiming(changed)) {
            onlyBaseTiming = true;
            continue;
        }
        timing = offset;
        break;
    }
    // The message comes only when the single match found was that protected timing.
    if (!timing && onlyBaseTiming) {
        throw onlyTimingMessage;
    }
    // Offsets below 128 are base block descriptors; all others are CTA-861 timings.
    if (timing && *timing < EdidLayout::blockSize) {
        removeBaseTiming(changed, *timing);
    } else if (timing) {
        removeCtaTiming(changed, *timing);
    }
    // Standard timings are always searched as well; the error comes only when neither kind
    // matched, and the copy is then discarded.
    if (!removeStandardTimings(changed, mode) && !timing) {
        throw L"No detailed or standard timing has this mode.";
    }
    data = changed;
}

void EdidModeEdit::prefer(DisplayData& data, const Mode& mode)
{
    const auto timing = findTiming(data, mode);
    if (!timing) {
        throw L"No detailed timing has this mode.";
    }
    if (*timing == preferredOffset) {
        return;
    }
    // A CTA-861 timing may swap only with a first slot that holds a timing, so no display
    // descriptor moves into a CTA-861 block.
    if (*timing >= EdidLayout::blockSize && !EdidDescriptors::isDetailedTiming(data, preferredOffset)) {
        throw L"The base block's first descriptor is not a timing, so it cannot trade places with a CTA-861 one.";
    }
    swapDescriptors(data, preferredOffset, *timing);
    fixBlock(data, baseBlock);
    // The block the timing came from also changed; when that block is the base block, it is simply
    // fixed twice.
    fixBlock(data, *timing);
}
