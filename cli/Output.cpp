/*
 * Turns wide text into UTF-8 and writes it, one flushed line at a time, to the standard output or
 * standard error stream it was given. Progress lines go to standard error only when it is a
 * terminal. Each starts with a carriage return, is padded with spaces over whatever the previous
 * one left, and records its width so endProgress can blank it. line and error add a newline and
 * leave that width as it is.
 */
#include "cli/Output.h"

#include <string>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Encodes one code point as one to four bytes, chosen by its range; utf8 makes sure no surrogate
// or value above 0x10FFFF gets here. Example: U+00E9 is below 0x800, so it becomes 0xC0|0x03 =
// 0xC3 and then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Wide text is UTF-16 on Windows and UTF-32 elsewhere; a lone surrogate or a
// value beyond Unicode becomes the replacement character.
std::string utf8(std::wstring_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // On platforms where wchar_t is signed, a negative unit becomes a value above 0x10FFFF and
        // is replaced.
        char32_t c = static_cast<char32_t>(text[i]);
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
            // Joins a high and low half into one code point and steps i over the low half.
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        } else if (isHighSurrogate(c) || isLowSurrogate(c) || c > 0x10FFFF) {
            c = replacementCharacter;
        }
        appendUtf8(result, c);
    }
    return result;
}

} // namespace

Output::Output(std::ostream& standardOutput, std::ostream& standardError, bool errorIsTerminal)
    : out(standardOutput)
    , err(standardError)
    , terminal(errorIsTerminal)
{
}

void Output::line(std::wstring_view text)
{
    write(out, text);
}

void Output::error(std::wstring_view text)
{
    write(err, text);
}

void Output::progress(std::wstring_view text)
{
    if (!terminal) {
        return;
    }
    const std::string line = utf8(text);
    // A shorter line than the last leaves none of the last one's end.
    err << '\r' << line << std::string(progressWidth > line.size() ? progressWidth - line.size() : 0, ' ');
    err.flush();
    // The width counts UTF-8 bytes. Example: after a 12-byte line, a 7-byte line gets 5 spaces
    // after it.
    progressWidth = line.size();
}

void Output::endProgress()
{
    // Only a progress line that was shown leaves a nonzero width, so this writes nothing when
    // standard error is not a terminal.
    if (progressWidth > 0) {
        // Spaces cover the whole last line, and the second carriage return puts the next text at
        // the start of the row.
        err << '\r' << std::string(progressWidth, ' ') << '\r';
        err.flush();
        progressWidth = 0;
    }
}

void Output::write(std::ostream& stream, std::wstring_view text)
{
    // Flushes every line, so each line reaches the stream when it is written rather than when the
    // buffer fills.
    stream << utf8(text) << '\n';
    stream.flush();
}
