/*
 * Removes YCbCr colour encodings from an EDID so that only RGB remains. In the base block the
 * colour encoding bits are cleared, but only in revision 4 or later with digital input. In each
 * CTA-861 block the YCbCr 4:4:4 and 4:2:2 flags are cleared, and the YCbCr 4:2:0 extended data
 * blocks are cut out of the data block collection. A block's checksum is fixed only when its bytes
 * changed.
 */
#include "data/edits/EdidRgbOnly.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/CtaBlocks.h"

#include <algorithm>

namespace {

constexpr int revisionWithColourEncodings = 4;
constexpr int ctaRevisionWithYCbCrFlags = 2;

std::uint8_t& at(DisplayData& data, std::int32_t offset)
{
    return data.bytes[static_cast<std::size_t>(offset)];
}

void clearBaseEncodings(DisplayData& data)
{
    // Below revision 4, or with analog input, these feature bits are left alone.
    if (byteAt(data, EdidLayout::revisionOffset) < revisionWithColourEncodings
        || (byteAt(data, EdidLayout::inputOffset) & EdidLayout::digitalInputBit) == 0) {
        return;
    }
    std::uint8_t& features = at(data, EdidLayout::featuresOffset);
    if ((features & EdidLayout::colourEncodingMask) != 0) {
        features &= static_cast<std::uint8_t>(~EdidLayout::colourEncodingMask);
        data.fixChecksum(0, EdidLayout::blockSize);
    }
}

bool isYCbCr420Block(const DisplayData& data, std::int32_t header, std::int32_t end)
{
    const int length = byteAt(data, header) & CtaLayout::dataBlockLengthMask;
    // A 4:2:0 block must have an extended tag and at least one payload byte, and that byte must
    // lie before end.
    if (byteAt(data, header) >> CtaLayout::dataBlockTagShift != CtaLayout::extendedTag || length == 0
        || header + 1 >= end) {
        return false;
    }
    const std::uint8_t extended = byteAt(data, header + 1);
    return extended == CtaLayout::yCbCr420VideoTag || extended == CtaLayout::yCbCr420CapabilityTag;
}

// The data blocks of the collection after a removed one move up with the
// timings, and the offset of the timings follows them.
void removeYCbCr420Blocks(DisplayData& data, std::int32_t start)
{
    // A timings offset of 0 is taken to mean there is no collection to search.
    if (byteAt(data, start + CtaLayout::timingsOffset) == 0) {
        return;
    }
    std::int32_t end = CtaBlocks::timingsStart(data, start);
    const std::int32_t checksum = CtaBlocks::checksumOffset(start);
    for (std::int32_t header = start + CtaLayout::collectionOffset; header < end;) {
        const std::int32_t size = 1 + (byteAt(data, header) & CtaLayout::dataBlockLengthMask);
        // A block running past end is stepped over, which also ends the loop.
        if (header + size > end || !isYCbCr420Block(data, header, end)) {
            header += size;
            continue;
        }
        const auto removed = data.bytes.begin() + header;
        // For a 4-byte block, everything up to the checksum moves 4 bytes earlier, and the 4 bytes
        // left just before the checksum become zero.
        std::copy(removed + size, data.bytes.begin() + checksum, removed);
        std::fill(data.bytes.begin() + checksum - size, data.bytes.begin() + checksum, std::uint8_t{0});
        end -= size;
        at(data, start + CtaLayout::timingsOffset) = static_cast<std::uint8_t>(end - start);
    }
}

// A block that needs no change keeps its checksum, right or wrong.
void clearCtaEncodings(DisplayData& data, std::int32_t start)
{
    // The snapshot lets the checksum be fixed only when some byte really changed.
    const DisplayData before = data;
    if (byteAt(data, start + CtaLayout::revisionOffset) >= ctaRevisionWithYCbCrFlags) {
        at(data, start + CtaLayout::flagsOffset) &=
            static_cast<std::uint8_t>(~(CtaLayout::yCbCr444Flag | CtaLayout::yCbCr422Flag));
    }
    removeYCbCr420Blocks(data, start);
    if (data.bytes != before.bytes) {
        data.fixChecksum(start, EdidLayout::blockSize);
    }
}

} // namespace

void EdidRgbOnly::apply(DisplayData& data)
{
    clearBaseEncodings(data);
    for (const std::int32_t start : CtaBlocks::starts(data)) {
        clearCtaEncodings(data, start);
    }
}
