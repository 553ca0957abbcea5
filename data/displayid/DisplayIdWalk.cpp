/*
 * Measures DisplayID sections and steps through their data blocks. usableSectionLength validates a
 * section header. blockOffsets then hops from block to block with blockEnd, which adds each
 * block's header size and payload length.
 */
#include "data/displayid/DisplayIdWalk.h"

#include "data/block/DisplayDataLayout.h"

namespace DisplayIdWalk {

std::optional<std::int32_t> usableSectionLength(const DisplayData& data, std::int32_t offset)
{
    // The version byte is read only once the header's bytes are known to be held.
    if (data.size() < offset + DisplayIdLayout::sectionOverhead
        || byteAt(data, offset + DisplayIdLayout::versionOffset) < DisplayIdLayout::minVersion) {
        return std::nullopt;
    }
    const std::int32_t payloadLength = byteAt(data, offset + DisplayIdLayout::payloadLengthOffset);
    const std::int32_t length = payloadLength + DisplayIdLayout::sectionOverhead;
    if (payloadLength > DisplayIdLayout::maxPayloadLength || data.size() < offset + length) {
        return std::nullopt;
    }
    return length;
}

std::int32_t blockEnd(const DisplayData& data, std::int32_t blockOffset)
{
    return blockOffset + DisplayIdLayout::blockHeaderSize
        + byteAt(data, blockOffset + DisplayIdLayout::blockPayloadLengthOffset);
}

std::vector<std::int32_t> blockOffsets(const DisplayData& data)
{
    // An unusable section walks with length 0, which leaves no block to visit.
    return blockOffsets(data, 0, usableSectionLength(data, 0).value_or(0));
}

std::vector<std::int32_t> blockOffsets(const DisplayData& data, std::int32_t sectionOffset, std::int32_t sectionLength)
{
    std::vector<std::int32_t> offsets;
    const std::int32_t checksumOffset = sectionOffset + sectionLength - 1;
    // Zero bytes filling the section after the last block walk as empty
    // blocks of three bytes.
    for (std::int32_t block = sectionOffset + DisplayIdLayout::sectionHeaderSize;
         block + DisplayIdLayout::blockPayloadLengthOffset < checksumOffset; block = blockEnd(data, block)) {
        offsets.push_back(block);
    }
    return offsets;
}

} // namespace DisplayIdWalk
