#include "display/linux/FullEdid.h"

#include "data/DisplayData.h"

#include <algorithm>

namespace {

// One segment pointer value covers 256 bytes, two EDID blocks.
constexpr std::int32_t segmentSize = 256;

}

FullEdid::Result FullEdid::read(Oskal::LinuxDisplayImpl& display)
{
    Result result;
    // The first segment as any read takes it, without the segment pointer.
    if (!display.readBlock(Oskal::DisplayImpl::edidAddress, display.edid)) {
        return result;
    }
    result.bytes = display.edid->bytes;
    const std::int32_t declared = display.edid->isEdid() ? display.edid->expectedSize() : display.edid->size();
    if (declared <= segmentSize) {
        result.outcome = Outcome::complete;
        return result;
    }
    result.outcome = readSegments(display, declared, result.bytes);
    if (result.outcome == Outcome::complete || result.outcome == Outcome::failed) {
        result.segmentReset = display.resetSegment();
    }
    return result;
}

FullEdid::Outcome FullEdid::readSegments(Oskal::LinuxDisplayImpl& display, std::int32_t declared,
                                         std::vector<std::uint8_t>& bytes)
{
    for (std::int32_t start = segmentSize; start < declared; start += segmentSize) {
        std::vector<std::uint8_t> segment;
        if (display.readSegment(static_cast<std::uint8_t>(start / segmentSize), segment,
                                std::min(segmentSize, declared - start))) {
            bytes.insert(bytes.end(), segment.begin(), segment.end());
            continue;
        }
        if (start > segmentSize) {
            return Outcome::failed;
        }
        return display.bus()->plainTransfers() ? Outcome::combinedRefused : Outcome::segmentRefused;
    }
    return Outcome::complete;
}
