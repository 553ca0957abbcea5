#include "data/files/TextFormats.h"

#include "data/block/TextChars.h"
#include "data/files/TextScanner.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <string_view>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view lineBreak = "\r\n";
constexpr std::size_t bytesPerRow = 16;

// Dump layout: the title's first word names the kind of data.
constexpr std::size_t edidTitle = 0;
constexpr std::size_t displayIdTitle = 1;
constexpr std::size_t dataTitle = 2;
constexpr std::array<std::string_view, 3> titleWords = {"EDID", "DISPLAYID", "DATA"};
constexpr std::string_view titleEnd = " BYTES:";
constexpr std::string_view columnHeaderStart = "0x";
constexpr char offsetBar = '|';
constexpr char ruleChar = '-';
// Title line, column header and rule.
constexpr int dumpHeaderLines = 3;
// Offsets of a block that keeps to the size limit fit in two digits.
constexpr std::size_t narrowOffsetDigits = 2;
constexpr std::size_t wideOffsetDigits = 4;
// Every byte after the offset column takes a space and two digits.
constexpr std::size_t byteColumnWidth = 3;

void appendHexRow(std::string& text, const std::uint8_t* begin, const std::uint8_t* end)
{
    for (const std::uint8_t* b = begin; b != end; ++b) {
        if (b != begin) {
            text += ' ';
        }
        TextChars::appendHexByte(text, *b);
    }
}

// Rows of up to 16 bytes, each after its offset when there is an offset
// column; an empty block gives one empty line.
void appendRows(std::string& text, const Bytes& bytes, std::optional<std::size_t> offsetDigits)
{
    for (std::size_t row = 0; row < bytes.size(); row += bytesPerRow) {
        if (offsetDigits) {
            TextChars::appendHex(text, static_cast<std::uint32_t>(row), *offsetDigits);
            text += ' ';
            text += offsetBar;
            text += ' ';
        }
        appendHexRow(text, bytes.data() + row, bytes.data() + std::min(row + bytesPerRow, bytes.size()));
        text += lineBreak;
    }
    if (bytes.empty()) {
        text += lineBreak;
    }
}

std::optional<std::uint8_t> hexByte(std::optional<std::uint8_t> high, std::optional<std::uint8_t> low)
{
    if (!high || !low || TextChars::hexDigitValue(*high) < 0 || TextChars::hexDigitValue(*low) < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(TextChars::hexDigitValue(*high) * 16 + TextChars::hexDigitValue(*low));
}

bool isHexPrefix(std::uint8_t first, std::optional<std::uint8_t> second)
{
    return first == '0' && second && TextChars::toUpper(*second) == 'X';
}

bool isDumpTitle(const std::string& word)
{
    std::string upper;
    std::transform(word.begin(), word.end(), std::back_inserter(upper),
                   [](char c) { return static_cast<char>(TextChars::toUpper(static_cast<std::uint8_t>(c))); });
    return std::find(titleWords.begin(), titleWords.end(), upper) != titleWords.end();
}

// What a text reader collected counts only when it is something, and when
// the reader never ran into the end of a file start that was cut short.
std::optional<Bytes> collected(const TextScanner& scanner, Bytes bytes)
{
    if (scanner.cutShort() || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

namespace TextFormats {

std::string dumpText(const DisplayData& data)
{
    const std::size_t title = data.isEdid() ? edidTitle : data.isDisplayId() ? displayIdTitle : dataTitle;
    const std::size_t offsetDigits = data.size() > DisplayData::maxSize ? wideOffsetDigits : narrowOffsetDigits;
    std::array<std::uint8_t, bytesPerRow> columns{};
    std::iota(columns.begin(), columns.end(), std::uint8_t{0});

    std::string text(titleWords[title]);
    text += titleEnd;
    text += lineBreak;
    // The column numbers stand above the bytes; the rule starts one
    // character before them.
    text += columnHeaderStart;
    text.append(offsetDigits + byteColumnWidth - columnHeaderStart.size(), ' ');
    appendHexRow(text, columns.data(), columns.data() + columns.size());
    text += lineBreak;
    text.append(offsetDigits + byteColumnWidth - 1, ' ');
    text.append(bytesPerRow * byteColumnWidth, ruleChar);
    text += lineBreak;
    appendRows(text, data.bytes, offsetDigits);
    return text;
}

std::string hexListText(const Bytes& bytes)
{
    std::string text;
    appendRows(text, bytes, std::nullopt);
    return text;
}

std::optional<Bytes> readHexList(const FileAccess::FileStart& file, std::size_t limit)
{
    TextScanner scanner(file.bytes, file.wholeFile);
    Bytes bytes;
    while (bytes.size() < limit) {
        scanner.skipWhitespace();
        auto high = scanner.get();
        if (!high) {
            break;
        }
        auto low = scanner.get();
        if (isHexPrefix(*high, low)) {
            high = scanner.get();
            low = scanner.get();
        }
        const auto value = hexByte(high, low);
        if (!value) {
            return std::nullopt;
        }
        bytes.push_back(*value);
        const auto separator = scanner.get();
        if (!separator) {
            break;
        }
        if (!TextChars::isPunctuation(*separator)) {
            scanner.unget();
        }
    }
    return collected(scanner, std::move(bytes));
}

std::optional<Bytes> readDump(const FileAccess::FileStart& file, std::size_t limit)
{
    TextScanner scanner(file.bytes, file.wholeFile);
    if (!isDumpTitle(scanner.word())) {
        return std::nullopt;
    }
    for (int line = 0; line < dumpHeaderLines; ++line) {
        scanner.skipLine();
    }
    Bytes bytes;
    while (bytes.size() < limit) {
        const bool rowStart = bytes.size() % bytesPerRow == 0;
        if (rowStart) {
            scanner.skipWhitespace();
            if (scanner.atEnd()) {
                break;
            }
            const auto offset = scanner.hexNumber();
            if (!offset || *offset != bytes.size()) {
                return std::nullopt;
            }
            scanner.skipWhitespace();
            if (scanner.get() != offsetBar) {
                return std::nullopt;
            }
        }
        scanner.skipWhitespace();
        const auto high = scanner.get();
        if (!high) {
            // An offset and bar without bytes is a damaged row.
            if (rowStart) {
                return std::nullopt;
            }
            break;
        }
        const auto value = hexByte(high, scanner.get());
        if (!value) {
            return std::nullopt;
        }
        bytes.push_back(*value);
    }
    return collected(scanner, std::move(bytes));
}

} // namespace TextFormats
