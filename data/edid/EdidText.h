#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <optional>
#include <string>

// The texts of an EDID base block: its manufacturer letters and the texts
// of its display descriptors. Both the identity texts and the summary take
// them from here. Every function needs a block of at least 128 bytes and
// reads only its base block.
namespace EdidText {

// Three letters, 1 meaning A; a field of 0 gives '@' and 27 to 31 give the
// characters after 'Z', as the bits say.
std::string manufacturer(const DisplayData& data);

// Where the first display descriptor with this tag starts; nothing when no
// descriptor has the tag.
std::optional<std::int32_t> descriptorOffset(const DisplayData& data, std::uint8_t tag);

// The text of the first display descriptor with this tag, up to 13
// characters ended early by 0x0A or 0x00; nothing when no descriptor has
// the tag.
std::optional<std::string> descriptor(const DisplayData& data, std::uint8_t tag);

} // namespace EdidText
