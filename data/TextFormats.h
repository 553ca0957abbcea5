#pragma once

#include "data/DisplayData.h"
#include "data/FileAccess.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The two text forms of a block: the titled dump with its offset column,
// and the list of hexadecimal bytes. The readers work on the start of a
// file, so that no reader ever scans a huge file.
namespace TextFormats {

// One byte more than a block keeps, so that an oversized source shows in
// fullSize.
constexpr std::size_t readLimit = DisplayData::maxSize + 1;

// How far into a file the text readers look. Any text form of readLimit
// bytes is far shorter; a file that is still text past this point is taken
// as raw bytes.
constexpr std::size_t textScanLimit = 64 * 1024;

std::string dumpText(const DisplayData& data);
std::string hexListText(const std::vector<std::uint8_t>& bytes);

// Hexadecimal pairs, each with or without a 0x prefix, separated by
// whitespace, one punctuation character, or nothing.
std::optional<std::vector<std::uint8_t>> readHexList(const FileAccess::FileStart& file);
// The titled dump with its offset column.
std::optional<std::vector<std::uint8_t>> readDump(const FileAccess::FileStart& file);

} // namespace TextFormats
