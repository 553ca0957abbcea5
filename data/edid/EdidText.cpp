/*
 * Decodes the manufacturer letters and the display descriptor texts of the base block. descriptor
 * finds its slot through descriptorOffset, which asks EdidDescriptors which fixed slot first
 * carries the tag, then copies text bytes until an end mark.
 */
#include "data/edid/EdidText.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidDescriptors.h"

namespace EdidText {

std::string manufacturer(const DisplayData& data)
{
    // Big-endian, unlike the product code; bit 15 is reserved.
    const unsigned packed = unsigned{byteAt(data, EdidLayout::manufacturerOffset)} << 8
        | unsigned{byteAt(data, EdidLayout::manufacturerOffset + 1)};
    std::string letters;
    // Each shift picks one letter's field, which is added to letterBase; as 1 means A, fields 1, 2
    // and 3 give "ABC".
    for (const int shift : EdidLayout::letterShifts) {
        letters.push_back(static_cast<char>(EdidLayout::letterBase + ((packed >> shift) & EdidLayout::letterMask)));
    }
    return letters;
}

std::optional<std::int32_t> descriptorOffset(const DisplayData& data, std::uint8_t tag)
{
    for (const std::int32_t offset : EdidLayout::descriptorOffsets) {
        if (EdidDescriptors::isDisplayDescriptor(data, offset, tag)) {
            return offset;
        }
    }
    return std::nullopt;
}

std::optional<std::string> descriptor(const DisplayData& data, std::uint8_t tag)
{
    const std::optional<std::int32_t> offset = descriptorOffset(data, tag);
    if (!offset) {
        return std::nullopt;
    }
    std::string text;
    for (std::int32_t i = *offset + EdidLayout::descriptorTextOffset;
         i < *offset + EdidLayout::descriptorTextOffset + EdidLayout::descriptorTextLength; ++i) {
        const std::uint8_t c = byteAt(data, i);
        // A zero byte ends the text as 0x0A does; spaces before the end mark stay in the text.
        if (c == EdidLayout::textEnd || c == 0x00) {
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    return text;
}

} // namespace EdidText
