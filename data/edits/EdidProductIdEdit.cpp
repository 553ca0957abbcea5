/*
 * Encodes a product ID given as text into the manufacturer and product code fields of an EDID base
 * block. The text goes through EdidProductId::parse first, and only its result is used. The
 * letters are packed into one 16-bit value, and the remaining characters are read as hexadecimal
 * digits, most significant first. Both values are written into the base block, and its checksum is
 * then recomputed.
 */
#include "data/edits/EdidProductIdEdit.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "data/edid/EdidProductId.h"

#include <cstdint>
#include <optional>

void EdidProductIdEdit::write(DisplayData& data, const std::string& productId)
{
    const std::optional<std::string> parsed = EdidProductId::parse(productId);
    if (!parsed) {
        // Nothing is written before this check, so a refused ID leaves data as it was.
        throw EdidProductId::refusal;
    }
    const std::string& id = *parsed;
    unsigned manufacturer = 0;
    for (std::size_t i = 0; i < EdidProductId::letterCount; ++i) {
        // Each letter, taken relative to letterBase, lands in its own bit field at its own shift.
        const unsigned letter = static_cast<std::uint8_t>(id[i]) - EdidLayout::letterBase;
        manufacturer |= letter << EdidLayout::letterShifts[i];
    }
    unsigned code = 0;
    for (std::size_t i = EdidProductId::letterCount; i < id.size(); ++i) {
        // Each digit shifts the code left by four bits, so the digits 1, 2, 3, 4 give 0x1234.
        code = code << 4 | static_cast<unsigned>(TextChars::hexDigitValue(static_cast<std::uint8_t>(id[i])));
    }
    // The letters are big-endian, the code little-endian.
    const auto at = [&data](std::int32_t offset) -> std::uint8_t& {
        return data.bytes[static_cast<std::size_t>(offset)];
    };
    at(EdidLayout::manufacturerOffset) = static_cast<std::uint8_t>(manufacturer >> 8);
    at(EdidLayout::manufacturerOffset + 1) = static_cast<std::uint8_t>(manufacturer);
    // For code 0x1234 the byte 0x34 goes first and 0x12 second.
    at(EdidLayout::productCodeOffset) = static_cast<std::uint8_t>(code);
    at(EdidLayout::productCodeOffset + 1) = static_cast<std::uint8_t>(code >> 8);
    // Both fields lie in the base block, so only its checksum is fixed.
    data.fixChecksum(0, EdidLayout::blockSize);
}
