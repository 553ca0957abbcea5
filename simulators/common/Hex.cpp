/*
 * Formats numbers and byte runs as uppercase hexadecimal text for the call log.
 */
#include "simulators/common/Hex.h"

namespace {

constexpr char digitsOf[] = "0123456789ABCDEF";

}

std::string hexWord(std::uint32_t value, int digits)
{
    std::string text = "0x";
    // Takes the lowest digits nibbles, most significant first: hexWord(0x1A0, 2) gives 0xA0.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += digitsOf[(value >> shift) & 0xF];
    }
    return text;
}

std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += digitsOf[byte >> 4];
        text += digitsOf[byte & 0xF];
    }
    return text;
}
