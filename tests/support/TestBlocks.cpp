/*
 * Builds byte blocks for tests: a counting pattern, EDID blocks with optional empty CTA-861
 * extensions, a DisplayID section with a product block, and a run of repeated EDID headers. Each
 * checksum is written last, over a block that is already filled.
 */
#include "support/TestBlocks.h"

#include <algorithm>
#include <numeric>

namespace TestBlocks {

namespace {

constexpr int edidBlockSize = 128;
constexpr std::uint8_t edidHeader[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr int descriptorOffsets[] = {54, 72, 90, 108};
constexpr int descriptorTextLength = 13;

// Makes the range sum to 0 modulo 256 by writing the negated sum of the other bytes into its last
// byte; if the others sum to 0x1234, the last byte becomes 0xCC.
void fixChecksum(std::vector<std::uint8_t>& bytes, std::size_t start, std::size_t length)
{
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = first + static_cast<std::ptrdiff_t>(length) - 1;
    *last = static_cast<std::uint8_t>(-std::accumulate(first, last, 0));
}

// Unsigned, so that the shifts that pack three of them stay unsigned.
unsigned letterCode(char letter)
{
    // 'A' gives 1 and 'Z' gives 26, which fits in five bits.
    return static_cast<std::uint8_t>(letter - '@');
}

// Display descriptor: 00 00 00 tag 00, then 13 text bytes ended by 0x0A and
// padded with spaces.
void putDescriptor(std::vector<std::uint8_t>& bytes, int offset, std::uint8_t tag, const std::string& text)
{
    const auto start = bytes.begin() + offset;
    // The descriptor's 18 bytes are cleared first, so the zero bytes around the tag are in place.
    std::fill_n(start, 18, 0x00);
    start[3] = tag;
    std::fill_n(start + 5, descriptorTextLength, 0x20);
    std::copy(text.begin(), text.end(), start + 5);
    // A name of exactly 13 characters fills the field completely and has no 0x0A terminator.
    if (text.size() < descriptorTextLength) {
        start[5 + static_cast<std::ptrdiff_t>(text.size())] = 0x0A;
    }
}

}

std::vector<std::uint8_t> pattern(int size)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The values wrap after 255, so pattern(258) ends with 255, 0, 1.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

std::vector<std::uint8_t> edid(const std::string& manufacturer, std::uint16_t productCode, const std::string& name,
                               int extensions)
{
    // One 128-byte block for the base plus one per extension, all zero to start with.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(edidBlockSize * (extensions + 1)), 0x00);
    std::copy(std::begin(edidHeader), std::end(edidHeader), bytes.begin());
    const unsigned letters =
        letterCode(manufacturer[0]) << 10 | letterCode(manufacturer[1]) << 5 | letterCode(manufacturer[2]);
    bytes[8] = static_cast<std::uint8_t>(letters >> 8);
    bytes[9] = static_cast<std::uint8_t>(letters);
    bytes[10] = static_cast<std::uint8_t>(productCode);
    bytes[11] = static_cast<std::uint8_t>(productCode >> 8);
    bytes[18] = 0x01;
    bytes[19] = 0x04;
    // Dummy descriptors (tag 0x10) everywhere but the name's place.
    for (const int offset : descriptorOffsets) {
        putDescriptor(bytes, offset, 0x10, {});
    }
    // With an empty name, the fourth slot keeps its dummy descriptor.
    if (!name.empty()) {
        putDescriptor(bytes, descriptorOffsets[3], 0xFC, name);
    }
    bytes[126] = static_cast<std::uint8_t>(extensions);
    // The base block's checksum covers byte 126, so it is fixed only after the extension count is
    // written.
    fixChecksum(bytes, 0, edidBlockSize);
    for (int block = 1; block <= extensions; ++block) {
        const std::size_t start = static_cast<std::size_t>(block * edidBlockSize);
        // A CTA-861 extension with no data blocks.
        bytes[start] = 0x02;
        bytes[start + 1] = 0x03;
        // An offset of 4 puts the end of the data block area right after the four-byte header.
        bytes[start + 2] = 0x04;
        fixChecksum(bytes, start, edidBlockSize);
    }
    return bytes;
}

std::vector<std::uint8_t> displayId(const std::string& manufacturer, std::uint16_t productCode, const std::string& name)
{
    // Product identification payload: manufacturer (3), product code (2,
    // little-endian), serial (4), week, year, name length, name.
    std::vector<std::uint8_t> payload(manufacturer.begin(), manufacturer.end());
    payload.push_back(static_cast<std::uint8_t>(productCode));
    payload.push_back(static_cast<std::uint8_t>(productCode >> 8));
    payload.insert(payload.end(), {0x01, 0x00, 0x00, 0x00, 0x01, 0x20});
    // The name's length fits in one byte, so a name of 256 or more characters wraps the count.
    payload.push_back(static_cast<std::uint8_t>(name.size()));
    payload.insert(payload.end(), name.begin(), name.end());

    std::vector<std::uint8_t> block{0x00, 0x00, static_cast<std::uint8_t>(payload.size())};
    block.insert(block.end(), payload.begin(), payload.end());

    // Section: version 1.2, payload length, product type, extension count,
    // the data blocks, checksum.
    std::vector<std::uint8_t> bytes{0x12, static_cast<std::uint8_t>(block.size()), 0x00, 0x00};
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.push_back(0x00);
    // For the name "AB": the payload is 14 bytes, the block 17, and the section 4 + 17 + 1 = 22
    // bytes, with the checksum in the last byte.
    fixChecksum(bytes, 0, bytes.size());
    return bytes;
}

std::vector<std::uint8_t> headerRepeated()
{
    std::vector<std::uint8_t> bytes;
    // Adds eight-byte headers until there are two EDID blocks' worth: 32 copies, 256 bytes.
    while (bytes.size() < static_cast<std::size_t>(2 * edidBlockSize)) {
        bytes.insert(bytes.end(), std::begin(edidHeader), std::end(edidHeader));
    }
    return bytes;
}

}
