#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>

// Removing extension blocks from an EDID: the blocks after the removed one
// move up, the extension count and a block map follow, and the checksums
// of the blocks changed are fixed. data must be an EDID.
class EdidExtensionDrop {
public:
    // Block index, 1 for the first extension; raises "There is no such
    // extension block." when the EDID does not hold it.
    static void drop(DisplayData& data, std::int32_t index);
    // Every extension block.
    static void dropAll(DisplayData& data);
};
