/*
 * Replaces the text of one tagged display descriptor in the base block. It validates the text,
 * picks the place through EdidDescriptors, rewrites the header and the 13-byte body, and fixes
 * block 0's checksum. The length and character checks and the lookup all run before any byte
 * changes, so a raised message leaves the data as it was.
 */
#include "data/edid/EdidDescriptorText.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "data/edid/EdidDescriptors.h"

#include <algorithm>

void EdidDescriptorText::write(DisplayData& data, std::uint8_t tag, const std::string& text)
{
    if (text.size() > static_cast<std::size_t>(EdidLayout::descriptorTextLength)) {
        throw L"The text is longer than the 13 characters a descriptor holds.";
    }
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || TextChars::isPrintable(static_cast<std::uint8_t>(c)); })) {
        throw L"The text holds a character that is not printable ASCII.";
    }
    const std::int32_t offset = EdidDescriptors::findOrTakeUnused(data, tag);
    EdidDescriptors::startDisplayDescriptor(data, offset, tag);
    // A shorter text ends with a line feed, and spaces fill the rest.
    const auto body = data.bytes.begin() + offset + EdidLayout::descriptorTextOffset;
    std::fill(body, body + EdidLayout::descriptorTextLength, std::uint8_t{' '});
    std::copy(text.begin(), text.end(), body);
    if (text.size() < static_cast<std::size_t>(EdidLayout::descriptorTextLength)) {
        // Example: "ABC" is written as A, B, C, the line feed, then nine spaces. Empty text starts
        // with the line feed, and a full 13 characters gets none.
        body[static_cast<std::ptrdiff_t>(text.size())] = EdidLayout::textEnd;
    }
    data.fixChecksum(0, EdidLayout::blockSize);
}
