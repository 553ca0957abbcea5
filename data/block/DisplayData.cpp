#include "data/block/DisplayData.h"

#include "data/block/DisplayDataLayout.h"
#include "data/displayid/DisplayIdWalk.h"

#include <algorithm>

namespace {

struct ChecksumRange {
    std::int32_t offset;
    std::int32_t length;
};

std::int32_t roundUpDivide(std::int32_t value, std::int32_t unit)
{
    return (value + unit - 1) / unit;
}

bool headerAt(const DisplayData& data, std::int32_t offset)
{
    return std::equal(EdidLayout::header.begin(), EdidLayout::header.end(), data.bytes.begin() + offset);
}

bool allBytesAre(const DisplayData& data, std::int32_t offset, std::int32_t length, std::uint8_t value)
{
    const auto begin = data.bytes.begin() + offset;
    return std::all_of(begin, begin + length, [value](std::uint8_t b) { return b == value; });
}

std::uint8_t sumOfRange(const DisplayData& data, std::int32_t offset, std::int32_t length)
{
    std::uint8_t sum = 0;
    for (std::int32_t i = offset; i < offset + length; ++i) {
        sum = static_cast<std::uint8_t>(sum + byteAt(data, i));
    }
    return sum;
}

// Offsets and lengths come from callers and from the data itself; the sum
// is taken in 64 bits so that no pair of them can overflow.
bool rangeInBounds(const DisplayData& data, std::int32_t offset, std::int32_t length)
{
    return offset >= 0 && length >= 1 && std::int64_t{offset} + length <= data.size();
}

// The EDID blocks held (whole ones only, or also a trailing partial one)
// that the extension count lets count.
std::int32_t edidBlocksCounted(const DisplayData& data, std::int32_t blocksHeld)
{
    return std::min<std::int32_t>(blocksHeld, byteAt(data, EdidLayout::extensionCountOffset) + 1);
}

// The base block and every valid extension block; blank and partial
// extension blocks are left out rather than failed.
std::vector<ChecksumRange> edidChecksumRanges(const DisplayData& data)
{
    std::vector<ChecksumRange> ranges;
    if (data.size() < EdidLayout::blockSize) {
        return ranges;
    }
    ranges.push_back({0, EdidLayout::blockSize});
    const std::int32_t blocks = edidBlocksCounted(data, data.size() / EdidLayout::blockSize);
    for (std::int32_t i = 1; i < blocks; ++i) {
        if (data.isValidExtensionBlock(i)) {
            ranges.push_back({i * EdidLayout::blockSize, EdidLayout::blockSize});
        }
    }
    return ranges;
}

// Every section with a usable header among those the first section declares.
std::vector<ChecksumRange> displayIdChecksumRanges(const DisplayData& data)
{
    std::vector<ChecksumRange> ranges;
    if (data.size() < DisplayIdLayout::sectionOverhead) {
        return ranges;
    }
    const std::int32_t sections = std::min<std::int32_t>(roundUpDivide(data.size(), DisplayIdLayout::sectionMaxSize),
                                                         byteAt(data, DisplayIdLayout::extensionCountOffset) + 1);
    for (std::int32_t j = 0; j < sections; ++j) {
        const std::int32_t offset = j * DisplayIdLayout::sectionMaxSize;
        if (const auto length = DisplayIdWalk::usableSectionLength(data, offset)) {
            ranges.push_back({offset, *length});
        }
    }
    return ranges;
}

bool rangesValid(const DisplayData& data, const std::vector<ChecksumRange>& ranges)
{
    return std::all_of(ranges.begin(), ranges.end(), [&data](const ChecksumRange& range) {
        return data.rangeChecksumValid(range.offset, range.length);
    });
}

// The ranges lie inside the data by construction, so no fix can fail; and
// no fix writes a byte that decides which ranges count.
void fixRanges(DisplayData& data, const std::vector<ChecksumRange>& ranges)
{
    for (const ChecksumRange& range : ranges) {
        data.fixChecksum(range.offset, range.length);
    }
}

} // namespace

DisplayData::DisplayData(std::vector<std::uint8_t> data)
    : bytes(std::move(data))
{
}

std::int32_t DisplayData::size() const
{
    return static_cast<std::int32_t>(bytes.size());
}

bool DisplayData::hasEdidHeader() const
{
    return size() >= EdidLayout::blockSize && headerAt(*this, 0);
}

bool DisplayData::isEdid() const
{
    if (size() < EdidLayout::blockSize) {
        return false;
    }
    // A damaged header alone must not hide an EDID: the header repair is
    // offered for it.
    return hasEdidHeader()
        || (byteAt(*this, EdidLayout::versionOffset) == EdidLayout::version1
            && byteAt(*this, EdidLayout::revisionOffset) <= EdidLayout::maxRevision
            && sumOfRange(*this, EdidLayout::headerSize, EdidLayout::blockSize - EdidLayout::headerSize)
                == EdidLayout::headerlessSum);
}

bool DisplayData::isDisplayId() const
{
    const auto length = DisplayIdWalk::usableSectionLength(*this, 0);
    if (!length) {
        return false;
    }
    const auto blocks = DisplayIdWalk::blockOffsets(*this);
    const std::int32_t blocksEnd =
        blocks.empty() ? DisplayIdLayout::sectionHeaderSize : DisplayIdWalk::blockEnd(*this, blocks.back());
    // The declared blocks must end before the section's checksum byte.
    return blocksEnd < *length;
}

std::int32_t DisplayData::expectedSize() const
{
    if (isEdid()) {
        return (byteAt(*this, EdidLayout::extensionCountOffset) + 1) * EdidLayout::blockSize;
    }
    if (isDisplayId()) {
        // Only the last section's length is known when it is held; every
        // section before it may take a full 256 bytes.
        const std::int32_t lastSection =
            byteAt(*this, DisplayIdLayout::extensionCountOffset) * DisplayIdLayout::sectionMaxSize;
        return lastSection
            + DisplayIdWalk::usableSectionLength(*this, lastSection).value_or(DisplayIdLayout::sectionMaxSize);
    }
    return size();
}

bool DisplayData::rangeChecksumValid(std::int32_t offset, std::int32_t length) const
{
    return rangeInBounds(*this, offset, length) && sumOfRange(*this, offset, length) == 0;
}

bool DisplayData::fixChecksum(std::int32_t offset, std::int32_t length)
{
    if (!rangeInBounds(*this, offset, length)) {
        return false;
    }
    const std::int32_t last = offset + length - 1;
    bytes[static_cast<std::size_t>(last)] = static_cast<std::uint8_t>(0 - sumOfRange(*this, offset, length - 1));
    return true;
}

bool DisplayData::isValidExtensionBlock(std::int32_t index) const
{
    const std::int64_t offset = std::int64_t{index} * EdidLayout::blockSize;
    if (index < 1 || size() < offset + EdidLayout::blockSize) {
        return false;
    }
    const auto start = static_cast<std::int32_t>(offset);
    const std::int32_t payload = EdidLayout::blockSize - 1;
    // A block that repeats the header is a copy of a base block; all 00 or
    // all FF is an erased or unprogrammed EEPROM page.
    return !headerAt(*this, start) && !allBytesAre(*this, start, payload, 0x00)
        && !allBytesAre(*this, start, payload, 0xFF);
}

bool DisplayData::edidChecksumValid() const
{
    return size() >= EdidLayout::blockSize && rangesValid(*this, edidChecksumRanges(*this));
}

bool DisplayData::displayIdChecksumValid() const
{
    return size() >= DisplayIdLayout::sectionOverhead && rangesValid(*this, displayIdChecksumRanges(*this));
}

bool DisplayData::matches(const DisplayData& other) const
{
    const std::size_t common = std::min(bytes.size(), other.bytes.size());
    return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(common), other.bytes.begin());
}

bool DisplayData::isStartOf(std::span<const std::uint8_t> other) const
{
    return other.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), other.begin());
}

void DisplayData::applySizeLimits()
{
    takeTail();
    fullSize = size();
    if (size() > maxSize) {
        bytes.resize(maxSize);
    }
}

std::vector<std::uint8_t> DisplayData::takeTail()
{
    const std::int32_t expected = expectedSize();
    if (size() <= expected) {
        return {};
    }
    const auto end = bytes.begin() + expected;
    std::vector<std::uint8_t> tail(end, bytes.end());
    bytes.erase(end, bytes.end());
    return tail;
}

void DisplayData::repairHeader()
{
    if (size() >= EdidLayout::blockSize) {
        std::copy(EdidLayout::header.begin(), EdidLayout::header.end(), bytes.begin());
    }
}

void DisplayData::removeInvalidExtensionBlocks()
{
    if (size() < EdidLayout::blockSize) {
        return;
    }
    // From the last block down, so that erasing one keeps the offsets of
    // the blocks still to be examined.
    for (std::int32_t i = edidBlocksCounted(*this, roundUpDivide(size(), EdidLayout::blockSize)) - 1; i >= 1; --i) {
        if (!isValidExtensionBlock(i)) {
            const std::int32_t start = i * EdidLayout::blockSize;
            const auto begin = bytes.begin() + start;
            bytes.erase(begin, begin + std::min(EdidLayout::blockSize, size() - start));
        }
    }
    bytes[static_cast<std::size_t>(EdidLayout::extensionCountOffset)] =
        static_cast<std::uint8_t>(size() / EdidLayout::blockSize - 1);
    fixChecksum(0, EdidLayout::blockSize);
}

void DisplayData::fixEdidChecksums()
{
    fixRanges(*this, edidChecksumRanges(*this));
}

void DisplayData::fixDisplayIdChecksums()
{
    fixRanges(*this, displayIdChecksumRanges(*this));
}
