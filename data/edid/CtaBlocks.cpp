/*
 * Finds the CTA-861 extension blocks among the held extensions and the detailed timings each
 * carries, all as absolute offsets. timingsStart bounds where the walk in timings may begin.
 * checksumOffset bounds where it must stop.
 */
#include "data/edid/CtaBlocks.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidDescriptors.h"
#include "data/edid/EdidExtensions.h"

#include <algorithm>

namespace CtaBlocks {

std::vector<std::int32_t> starts(const DisplayData& data)
{
    std::vector<std::int32_t> result;
    const std::int32_t held = EdidExtensions::held(data);
    // Index 0 is the base block, so only extension blocks are looked at.
    for (std::int32_t index = 1; index <= held; ++index) {
        const std::int32_t start = index * EdidLayout::blockSize;
        if (byteAt(data, start) == CtaLayout::tag) {
            result.push_back(start);
        }
    }
    return result;
}

std::int32_t checksumOffset(std::int32_t start)
{
    return start + EdidLayout::blockSize - 1;
}

std::int32_t timingsStart(const DisplayData& data, std::int32_t start)
{
    const std::int32_t offset = byteAt(data, start + CtaLayout::timingsOffset);
    // Example with 128-byte blocks: byte 2 giving 200 yields the checksum's offset, and any value
    // below collectionOffset yields collectionOffset.
    return std::min(start + std::max(offset, CtaLayout::collectionOffset), checksumOffset(start));
}

std::vector<std::int32_t> timings(const DisplayData& data, std::int32_t start)
{
    std::vector<std::int32_t> result;
    if (byteAt(data, start + CtaLayout::timingsOffset) == 0) {
        return result;
    }
    // The walk stops at the first descriptor that is not a detailed timing or that would reach the
    // checksum byte.
    for (std::int32_t offset = timingsStart(data, start); offset + EdidLayout::descriptorSize <= checksumOffset(start)
         && EdidDescriptors::isDetailedTiming(data, offset);
         offset += EdidLayout::descriptorSize) {
        result.push_back(offset);
    }
    return result;
}

} // namespace CtaBlocks
