#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <string>

// The text of a display descriptor of an EDID base block, such as the
// monitor name (0xFC) or the serial number text (0xFF). data must be an
// EDID.
class EdidDescriptorText {
public:
    // Writes the text into the descriptor with the tag, taking over an
    // unused descriptor when there is none, and fixes the base block's
    // checksum. Raises a message when the text is longer than 13 characters
    // or not printable ASCII, or when no descriptor is free.
    static void write(DisplayData& data, std::uint8_t tag, const std::string& text);
};
