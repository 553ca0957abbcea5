#pragma once

#include <cstdint>
#include <string>

// Character classes of the C locale and hexadecimal digits, on byte values:
// bytes 0x80-0xFF belong to no class, whatever the locale of the process.
namespace TextChars {

constexpr bool isWhitespace(std::uint8_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool isPrintable(std::uint8_t c)
{
    return c >= 0x21 && c <= 0x7E;
}

constexpr bool isPunctuation(std::uint8_t c)
{
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return isPrintable(c) && !letterOrDigit;
}

constexpr std::uint8_t toUpper(std::uint8_t c)
{
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Value of a hexadecimal digit in either case, or -1.
constexpr int hexDigitValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const std::uint8_t upper = toUpper(c);
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

// Appends value in uppercase hexadecimal, padded with zeros to minDigits.
inline void appendHex(std::string& out, std::uint32_t value, std::size_t minDigits)
{
    static constexpr char digitChars[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), digitChars[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (digits.size() < minDigits) {
        out.append(minDigits - digits.size(), '0');
    }
    out += digits;
}

constexpr std::size_t byteDigits = 2;

inline void appendHexByte(std::string& out, std::uint8_t value)
{
    appendHex(out, value, byteDigits);
}

// One wide character per byte value: 0x80-0xFF become U+0080-U+00FF, never
// the negative values a signed char would give.
inline std::wstring widened(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

// A byte as the messages show it, such as "A0".
inline std::wstring hexByteText(std::uint8_t value)
{
    std::string digits;
    appendHexByte(digits, value);
    return widened(digits);
}

} // namespace TextChars
