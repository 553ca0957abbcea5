#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <optional>
#include <vector>

// The walks over a DisplayID structure: its sections, and the data blocks
// of its first section. Both the block queries and the identity texts take
// their positions from here.
namespace DisplayIdWalk {

// Length of the section starting at offset when its header is usable: a
// known version, a payload that fits in one section, and the whole section
// held.
std::optional<std::int32_t> usableSectionLength(const DisplayData& data, std::int32_t offset);

// Offsets of the data blocks that the first section declares, found by
// following their payload lengths up to the section's checksum byte; empty
// when that section is unusable. The last block may run past the checksum
// byte, which isDisplayId() rejects.
std::vector<std::int32_t> blockOffsets(const DisplayData& data);

// The same walk over a section of sectionLength bytes at sectionOffset,
// which the caller has found held; it reads only the section's bytes.
std::vector<std::int32_t> blockOffsets(const DisplayData& data, std::int32_t sectionOffset, std::int32_t sectionLength);

// Offset just past a data block.
std::int32_t blockEnd(const DisplayData& data, std::int32_t blockOffset);

} // namespace DisplayIdWalk
