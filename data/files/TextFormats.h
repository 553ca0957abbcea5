#pragma once

#include "data/block/DisplayData.h"
#include "data/files/FileAccess.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The two text forms of a block: the titled dump with its offset column,
// and the list of hexadecimal bytes. The readers work on the start of a
// file, so that no reader ever scans a huge file.
namespace TextFormats {

// How much of a file a load takes: one byte more than it keeps, so that
// an oversized source shows in fullSize, and how far into the file the text
// readers look. A text form of that many bytes is far shorter than its
// scan; a file that is still text past the scan is taken as raw bytes.
struct Reach {
    std::size_t bytes;
    std::size_t textScan;
};

// A block, as the window and write load it.
constexpr Reach blockReach{DisplayData::maxSize + 1, 64 * 1024};
// A whole file, as the file commands load it. A text form takes less than
// four characters a byte.
constexpr Reach wholeFileReach{DisplayData::maxFileSize + 1, 4 * (DisplayData::maxFileSize + 1)};

std::string dumpText(const DisplayData& data);
std::string hexListText(const std::vector<std::uint8_t>& bytes);

// Each reader collects at most limit bytes.
// Hexadecimal pairs, each with or without a 0x prefix, separated by
// whitespace, one punctuation character, or nothing.
std::optional<std::vector<std::uint8_t>> readHexList(const FileAccess::FileStart& file, std::size_t limit);
// The titled dump with its offset column.
std::optional<std::vector<std::uint8_t>> readDump(const FileAccess::FileStart& file, std::size_t limit);

} // namespace TextFormats
