/*
 * Recognises and claims the 18-byte descriptor places of an EDID base block. A place is told by
 * its first bytes: a nonzero pixel clock makes it a detailed timing, while a display descriptor
 * needs its header zero except for the tag. find searches every place, but unused, unusedCount and
 * takeUnused skip the first, so the preferred timing is never handed out. None of these functions
 * updates the checksum.
 */
#include "data/edid/EdidDescriptors.h"

#include "data/block/DisplayDataLayout.h"

#include <algorithm>

namespace EdidDescriptors {

bool isDisplayDescriptor(const DisplayData& data, std::int32_t offset, std::uint8_t tag)
{
    for (std::int32_t i = 0; i < EdidLayout::descriptorTextOffset; ++i) {
        // Each header byte before the body must be zero, except the tag byte, which must equal
        // tag; the body is not read.
        if (byteAt(data, offset + i) != (i == EdidLayout::descriptorTagOffset ? tag : 0x00)) {
            return false;
        }
    }
    return true;
}

bool isDetailedTiming(const DisplayData& data, std::int32_t offset)
{
    // The two-byte clock is nonzero when either byte is.
    return byteAt(data, offset) != 0 || byteAt(data, offset + 1) != 0;
}

std::optional<std::int32_t> find(const DisplayData& data, std::uint8_t tag)
{
    for (const std::int32_t offset : EdidLayout::descriptorOffsets) {
        if (isDisplayDescriptor(data, offset, tag)) {
            return offset;
        }
    }
    return std::nullopt;
}

namespace {

bool isUnused(const DisplayData& data, std::int32_t offset)
{
    return isDisplayDescriptor(data, offset, EdidLayout::unusedDescriptorTag);
}

}

std::optional<std::int32_t> unused(const DisplayData& data)
{
    const auto& offsets = EdidLayout::descriptorOffsets;
    // Starting at begin() + 1 keeps the first place, the preferred timing, out of reach.
    const auto* found = std::find_if(offsets.begin() + 1, offsets.end(),
                                     [&data](std::int32_t offset) { return isUnused(data, offset); });
    return found == offsets.end() ? std::nullopt : std::optional<std::int32_t>(*found);
}

std::int32_t unusedCount(const DisplayData& data)
{
    const auto& offsets = EdidLayout::descriptorOffsets;
    return static_cast<std::int32_t>(std::count_if(offsets.begin() + 1, offsets.end(),
                                                   [&data](std::int32_t offset) { return isUnused(data, offset); }));
}

std::int32_t findOrTakeUnused(const DisplayData& data, std::uint8_t tag)
{
    // An existing descriptor with the tag is reused, even in the first place, so rewriting a tag
    // does not add a second one.
    if (const auto offset = find(data, tag)) {
        return *offset;
    }
    return takeUnused(data);
}

std::int32_t takeUnused(const DisplayData& data)
{
    if (const auto offset = unused(data)) {
        return *offset;
    }
    throw noneUnused;
}

void startDisplayDescriptor(DisplayData& data, std::int32_t offset, std::uint8_t tag)
{
    const auto begin = data.bytes.begin() + offset;
    // The whole place, body included, is zeroed; the checksum is not touched.
    std::fill(begin, begin + EdidLayout::descriptorSize, std::uint8_t{0});
    data.bytes[static_cast<std::size_t>(offset + EdidLayout::descriptorTagOffset)] = tag;
}

} // namespace EdidDescriptors
