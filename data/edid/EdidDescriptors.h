#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <optional>

// Finding the 18-byte descriptors of an EDID base block that an edit
// rewrites. Every function reads only the base block of an EDID.
namespace EdidDescriptors {

// A display descriptor: 00 00 00, the tag, 00.
bool isDisplayDescriptor(const DisplayData& data, std::int32_t offset, std::uint8_t tag);
// A detailed timing: any descriptor whose pixel clock is not zero.
bool isDetailedTiming(const DisplayData& data, std::int32_t offset);
// The first display descriptor with the tag.
std::optional<std::int32_t> find(const DisplayData& data, std::uint8_t tag);
// The first unused descriptor after the first, which holds the preferred
// timing and is never taken.
std::optional<std::int32_t> unused(const DisplayData& data);
// How many descriptors after the first are unused: the room left for a
// detailed timing or a display descriptor.
std::int32_t unusedCount(const DisplayData& data);
// Why a descriptor cannot be taken when none is unused.
constexpr const wchar_t* noneUnused = L"No unused descriptor is left in the base block.";
// The descriptor with the tag, else an unused one; raises noneUnused when
// there is neither.
std::int32_t findOrTakeUnused(const DisplayData& data, std::uint8_t tag);
// An unused descriptor; raises the same message when there is none.
std::int32_t takeUnused(const DisplayData& data);
// Writes a display descriptor header with the tag and zeros its body.
void startDisplayDescriptor(DisplayData& data, std::int32_t offset, std::uint8_t tag);

} // namespace EdidDescriptors
