#include "data/edits/EdidProductIdEdit.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"

#include <cstdint>

namespace {

constexpr std::size_t letterCount = 3;
constexpr std::size_t codeDigits = 4;

bool isLetter(char c)
{
    const std::uint8_t upper = TextChars::toUpper(static_cast<std::uint8_t>(c));
    return upper >= 'A' && upper <= 'Z';
}

} // namespace

void EdidProductIdEdit::write(DisplayData& data, const std::string& productId)
{
    bool valid = productId.size() == letterCount + codeDigits;
    for (std::size_t i = 0; valid && i < productId.size(); ++i) {
        valid = i < letterCount ? isLetter(productId[i])
                                : TextChars::hexDigitValue(static_cast<std::uint8_t>(productId[i])) >= 0;
    }
    if (!valid) {
        throw L"A product ID is three letters and four hexadecimal digits, e.g. ABC1234.";
    }
    unsigned manufacturer = 0;
    for (std::size_t i = 0; i < letterCount; ++i) {
        const unsigned letter = TextChars::toUpper(static_cast<std::uint8_t>(productId[i])) - EdidLayout::letterBase;
        manufacturer |= letter << EdidLayout::letterShifts[i];
    }
    unsigned code = 0;
    for (std::size_t i = letterCount; i < productId.size(); ++i) {
        code = code << 4 | static_cast<unsigned>(TextChars::hexDigitValue(static_cast<std::uint8_t>(productId[i])));
    }
    // The letters are big-endian, the code little-endian.
    const auto at = [&data](std::int32_t offset) -> std::uint8_t& {
        return data.bytes[static_cast<std::size_t>(offset)];
    };
    at(EdidLayout::manufacturerOffset) = static_cast<std::uint8_t>(manufacturer >> 8);
    at(EdidLayout::manufacturerOffset + 1) = static_cast<std::uint8_t>(manufacturer);
    at(EdidLayout::productCodeOffset) = static_cast<std::uint8_t>(code);
    at(EdidLayout::productCodeOffset + 1) = static_cast<std::uint8_t>(code >> 8);
    data.fixChecksum(0, EdidLayout::blockSize);
}
