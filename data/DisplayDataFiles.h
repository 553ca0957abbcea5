#pragma once

#include "data/DisplayData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Readers of the three data file formats. They work on the start of the
// file, read into memory once, so that no reader ever scans a huge file.
namespace DisplayDataFiles {

// One byte more than a block keeps, so that an oversized source shows in
// fullSize.
constexpr std::size_t readLimit = DisplayData::maxSize + 1;

// How far into a file the text readers look. Any text form of readLimit
// bytes is far shorter; a file that is still text past this point is taken
// as raw bytes.
constexpr std::size_t textScanLimit = 64 * 1024;

struct FileStart {
    std::string bytes;
    // False when the file goes on past these bytes.
    bool wholeFile = true;
};

// Hexadecimal pairs, each with or without a 0x prefix, separated by
// whitespace, one punctuation character, or nothing.
std::optional<std::vector<std::uint8_t>> readHexList(const FileStart& file);
// The titled dump with its offset column.
std::optional<std::vector<std::uint8_t>> readDump(const FileStart& file);
// The bytes themselves; takes any file.
std::vector<std::uint8_t> readRaw(const FileStart& file);

} // namespace DisplayDataFiles
