#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>

// The 32-bit serial number of an EDID base block, bytes 12-15, least
// significant byte first; zero says the block gives none. data must be an
// EDID.
class EdidSerialNumber {
public:
    static std::uint32_t read(const DisplayData& data);
    // Writes the number and fixes the base block's checksum.
    static void write(DisplayData& data, std::uint32_t value);
};
