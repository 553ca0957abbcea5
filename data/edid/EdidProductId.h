#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a product ID is written: the manufacturer's three letters and the
// product code's four hexadecimal digits, e.g. ABC1234, as info shows it.
// Every place that takes one from a user takes it through here.
class EdidProductId {
public:
    static constexpr std::size_t letterCount = 3;
    static constexpr std::size_t codeDigits = 4;
    // Why text that parse takes nothing from is no product ID.
    static constexpr const wchar_t* refusal =
        L"A product ID is three letters and four hexadecimal digits, e.g. ABC1234.";

    // The ID in its own form, letters and digits made uppercase; nothing
    // when text is not three letters and four hexadecimal digits. Nothing
    // else passes, so that the ID can name a folder.
    static std::optional<std::string> parse(std::string_view text);
    static std::optional<std::string> parse(std::wstring_view text);
};
