#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads the characters of the start of a file held in memory. Running out
// of characters is the end of the file only when the whole file is held;
// otherwise the scanner remembers that it was cut short, and whatever was
// read from it must not be trusted.
class TextScanner {
public:
    TextScanner(std::string_view text, bool wholeFile);

    // The next character, or nothing when no character is left.
    std::optional<std::uint8_t> get();
    // Puts back the character that get() returned last.
    void unget();
    bool atEnd();
    void skipWhitespace();
    // Skips the rest of the line, up to and including its LF.
    void skipLine();
    // The characters up to the next whitespace, after skipping whitespace.
    std::string word();
    // A run of hexadecimal digits; nothing when there is no digit. Values
    // past 32 bits stay at the largest one.
    std::optional<std::uint32_t> hexNumber();
    bool cutShort() const;

private:
    std::optional<std::uint8_t> peek();

    std::string_view text;
    bool wholeFile = false;
    std::size_t position = 0;
    bool ranOut = false;
};
