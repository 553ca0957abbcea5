#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the header of a DisplayID section says, and the tags of the data
// blocks it declares: a standalone structure's first section, or the one an
// EDID extension block carries.
struct DisplayIdSectionSummary {
    int version = 0;
    int revision = 0;
    // Product type before version 2, primary use case from version 2 on.
    std::uint8_t productType = 0;
    std::optional<std::string> productTypeName;
    // Bytes of data blocks, the header and the checksum not counted.
    std::int32_t sectionSize = 0;
    // Up to the zeros that fill the rest of a section, or to a block that
    // would run into its checksum.
    std::vector<std::uint8_t> dataBlockTags;

    bool operator==(const DisplayIdSectionSummary&) const = default;

    // The section starting at offset, when its header is usable and the
    // whole section ends before limit, which must not lie past the bytes
    // held. Nothing at or after limit is read.
    static std::optional<DisplayIdSectionSummary> decode(const DisplayData& data, std::int32_t offset,
                                                         std::int32_t limit);
};
