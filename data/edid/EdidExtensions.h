#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>

// The extension blocks of an EDID that the edits and the summary read.
namespace EdidExtensions {

// How many extension blocks the base block declares and the data hold
// whole; data must hold the base block.
std::int32_t held(const DisplayData& data);

} // namespace EdidExtensions
