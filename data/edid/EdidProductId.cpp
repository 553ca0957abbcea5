/*
 * Checks and normalizes a product ID typed by a user, narrow or wide, through one template so both
 * overloads keep the same rule. A character passes only below 0x100. It is then uppercased, and
 * the first three must be A to Z and the last four hexadecimal digits, so "abc12ef" gives
 * "ABC12EF".
 */
#include "data/edid/EdidProductId.h"

#include "data/block/TextChars.h"

#include <cstdint>

namespace {

template <typename Char>
std::optional<std::string> parseChars(std::basic_string_view<Char> text)
{
    // Exactly seven characters are needed; empty or longer text is refused before any character is
    // looked at.
    if (text.size() != EdidProductId::letterCount + EdidProductId::codeDigits) {
        return std::nullopt;
    }
    std::string id;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Wide characters past Latin-1 are no letters or digits either.
        if (static_cast<std::uint32_t>(text[i]) > 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t c = TextChars::toUpper(static_cast<std::uint8_t>(text[i]));
        const bool valid = i < EdidProductId::letterCount ? c >= 'A' && c <= 'Z' : TextChars::hexDigitValue(c) >= 0;
        if (!valid) {
            return std::nullopt;
        }
        id.push_back(static_cast<char>(c));
    }
    return id;
}

} // namespace

std::optional<std::string> EdidProductId::parse(std::string_view text)
{
    return parseChars(text);
}

std::optional<std::string> EdidProductId::parse(std::wstring_view text)
{
    return parseChars(text);
}
