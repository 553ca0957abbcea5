/*
 * Walks a string view by position. Every read passes through peek, which sets ranOut on any
 * attempt to read past the held text. cutShort combines that flag with wholeFile, so a reader can
 * tell the true end of a file from the end of a start that was cut off.
 */
#include "data/files/TextScanner.h"

#include "data/block/TextChars.h"

#include <limits>

TextScanner::TextScanner(std::string_view fileStart, bool isWholeFile)
    : text(fileStart)
    , wholeFile(isWholeFile)
{
}

std::optional<std::uint8_t> TextScanner::peek()
{
    if (position >= text.size()) {
        // Merely testing the end, as atEnd and the last check in skipWhitespace do, marks the scan
        // as having run out.
        ranOut = true;
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(text[position]);
}

std::optional<std::uint8_t> TextScanner::get()
{
    const auto c = peek();
    if (c) {
        ++position;
    }
    return c;
}

void TextScanner::unget()
{
    --position;
}

bool TextScanner::atEnd()
{
    return !peek();
}

void TextScanner::skipWhitespace()
{
    for (auto c = peek(); c && TextChars::isWhitespace(*c); c = peek()) {
        ++position;
    }
}

void TextScanner::skipLine()
{
    while (const auto c = get()) {
        if (*c == '\n') {
            return;
        }
    }
}

std::string TextScanner::word()
{
    skipWhitespace();
    std::string result;
    for (auto c = peek(); c && !TextChars::isWhitespace(*c); c = peek()) {
        result.push_back(static_cast<char>(*c));
        ++position;
    }
    return result;
}

std::optional<std::uint32_t> TextScanner::hexNumber()
{
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    std::optional<std::uint32_t> value;
    for (auto c = peek(); c && TextChars::hexDigitValue(*c) >= 0; c = peek()) {
        const auto digit = static_cast<std::uint32_t>(TextChars::hexDigitValue(*c));
        const std::uint32_t sofar = value.value_or(0);
        // The value saturates instead of wrapping. With sofar at 0x10000000 and digit 0,
        // (0xFFFFFFFF - 0) / 16 is 0x0FFFFFFF, which is below sofar, so the value becomes
        // 0xFFFFFFFF.
        value = sofar > (largest - digit) / 16 ? largest : sofar * 16 + digit;
        ++position;
    }
    return value;
}

bool TextScanner::cutShort() const
{
    return ranOut && !wholeFile;
}
