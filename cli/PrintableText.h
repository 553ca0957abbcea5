#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// Texts taken from a block, made fit for one line of output.
namespace PrintableText {

// Control characters of a name would break the line.
inline std::wstring printable(std::wstring text)
{
    for (wchar_t& c : text) {
        if (static_cast<std::uint32_t>(c) < 0x20) {
            c = L'?';
        }
    }
    return text;
}

// One character per byte value, as the identity texts widen theirs:
// 0x80-0xFF become U+0080-U+00FF.
inline std::wstring widened(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    std::transform(text.begin(), text.end(), wide.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return wide;
}

} // namespace PrintableText
