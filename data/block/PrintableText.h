#pragma once

#include <cstdint>
#include <string>

// Texts taken from a block, made fit for one line of output: the one rule
// for the names that info and list print.
namespace PrintableText {

// A control character of a name would break the line, or, as ESC or the
// C1 controls from a Latin-1 widening do, command the terminal.
inline std::wstring printable(std::wstring text)
{
    for (wchar_t& c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            c = L'?';
        }
    }
    return text;
}

} // namespace PrintableText
