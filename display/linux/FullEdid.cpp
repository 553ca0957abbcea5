#include "display/linux/FullEdid.h"

#include "data/block/DisplayData.h"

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
    result.outcome = readSegments(display, declared, result.bytes, result.segmentReset);
    return result;
}

// A monitor may keep its segment pointer past a transfer that failed, and a
// later reader would then get another segment's bytes: the pointer goes back
// to 0 after every transfer that may have set it. That write also tells what
// failed, as only a monitor with a segment pointer acknowledges it.
FullEdid::Outcome FullEdid::readSegments(Oskal::LinuxDisplayImpl& display, std::int32_t declared,
                                         std::vector<std::uint8_t>& bytes, bool& segmentReset)
{
    for (std::int32_t start = segmentSize; start < declared; start += segmentSize) {
        std::vector<std::uint8_t> segment;
        if (display.readSegment(static_cast<std::uint8_t>(start / segmentSize), segment,
                                std::min(segmentSize, declared - start))) {
            bytes.insert(bytes.end(), segment.begin(), segment.end());
            continue;
        }
        // Without combined transfers nothing went out.
        if (display.bus()->plainTransfers()) {
            return Outcome::combinedRefused;
        }
        const bool taken = display.resetSegment();
        if (start == segmentSize && !taken) {
            return Outcome::segmentRefused;
        }
        // A later segment failed after earlier ones were read with the pointer.
        segmentReset = taken;
        return Outcome::readAfterSegmentFailed;
    }
    segmentReset = display.resetSegment();
    return Outcome::complete;
}
