#pragma once

#include "data/block/DisplayData.h"

#include <string>

// The product ID of an EDID: the manufacturer's three letters and the
// product code, written as info shows them, e.g. ABC1234. data must be an
// EDID.
class EdidProductIdEdit {
public:
    // Writes both and fixes the base block's checksum; raises a message
    // when the ID is not three letters and four hexadecimal digits.
    static void write(DisplayData& data, const std::string& productId);
};
