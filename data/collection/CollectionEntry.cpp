#include "data/collection/CollectionEntry.h"

#include "data/block/TextChars.h"
#include "data/files/FileFormat.h"
#include "data/files/TextFormats.h"

#include <algorithm>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char ruleChar = '-';
// The raw rows hold 16 bytes each; the last may hold fewer.
constexpr std::size_t rawRowDigits = 32;
// One byte past the most a file command keeps, so that an oversized entry
// still shows as one.
constexpr std::size_t byteLimit = TextFormats::wholeFileReach.bytes;

std::string_view trimmed(std::string_view line)
{
    const auto isSpace = [](char c) { return TextChars::isWhitespace(static_cast<std::uint8_t>(c)); };
    while (!line.empty() && isSpace(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isSpace(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// The lines of a text, each trimmed of whitespace and its line break.
class Lines {
public:
    explicit Lines(std::string_view whole)
        : text(whole)
    {
    }

    std::optional<std::string_view> next()
    {
        if (position >= text.size()) {
            return std::nullopt;
        }
        const std::size_t end = std::min(text.find('\n', position), text.size());
        const std::string_view line = text.substr(position, end - position);
        position = end + 1;
        return trimmed(line);
    }

    // The next line that is not blank.
    std::optional<std::string_view> nextFilled()
    {
        std::optional<std::string_view> line = next();
        while (line && line->empty()) {
            line = next();
        }
        return line;
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

bool isRule(std::string_view line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c == ruleChar; });
}

// Two hexadecimal digits as one byte; false when either is none.
bool appendPair(char high, char low, Bytes& bytes)
{
    const int highValue = TextChars::hexDigitValue(static_cast<std::uint8_t>(high));
    const int lowValue = TextChars::hexDigitValue(static_cast<std::uint8_t>(low));
    if (highValue < 0 || lowValue < 0) {
        return false;
    }
    if (bytes.size() < byteLimit) {
        bytes.push_back(static_cast<std::uint8_t>(highValue * 16 + lowValue));
    }
    return true;
}

// The pairs of one dump row, separated by whitespace; false when a word of
// the row is not one hexadecimal pair.
bool appendDumpRow(std::string_view row, Bytes& bytes)
{
    while (!row.empty()) {
        if (row.size() < 2 || (row.size() > 2 && !TextChars::isWhitespace(static_cast<std::uint8_t>(row[2])))
            || !appendPair(row[0], row[1], bytes)) {
            return false;
        }
        row = trimmed(row.substr(2));
    }
    return true;
}

// One raw row: digits only, in pairs, at most 16 pairs.
bool appendRawRow(std::string_view row, Bytes& bytes)
{
    if (row.empty() || row.size() % 2 != 0 || row.size() > rawRowDigits) {
        return false;
    }
    for (std::size_t i = 0; i < row.size(); i += 2) {
        if (!appendPair(row[i], row[i + 1], bytes)) {
            return false;
        }
    }
    return true;
}

// The bytes of rows read up to their end mark; nothing when there are none,
// or when the rows run into the end of a file start cut short, which may
// miss rows.
std::optional<Bytes> finished(Bytes bytes, bool ended, const FileAccess::FileStart& file)
{
    if (bytes.empty() || (!ended && !file.wholeFile)) {
        return std::nullopt;
    }
    return bytes;
}

// The dump's rows, up to a line of dashes or the end of the file.
std::optional<Bytes> readDump(Lines& lines, const FileAccess::FileStart& file)
{
    Bytes bytes;
    bool ruled = false;
    for (std::optional<std::string_view> row = lines.next(); row && !ruled; row = lines.next()) {
        ruled = isRule(*row);
        if (!ruled && !appendDumpRow(*row, bytes)) {
            return std::nullopt;
        }
    }
    return finished(std::move(bytes), ruled, file);
}

// The raw rows, from the first after the title up to a blank line, the
// dump's title or the end of the file.
std::optional<Bytes> readRaw(Lines& lines, const FileAccess::FileStart& file)
{
    Bytes bytes;
    bool ended = false;
    for (std::optional<std::string_view> row = lines.nextFilled(); row && !ended; row = lines.next()) {
        ended = row->empty() || *row == CollectionEntry::dumpTitle;
        if (!ended && !appendRawRow(*row, bytes)) {
            return std::nullopt;
        }
    }
    return finished(std::move(bytes), ended, file);
}

} // namespace

std::optional<Bytes> CollectionEntry::readText(const FileAccess::FileStart& file)
{
    Lines lines(file.bytes);
    // The title may follow blank lines, nothing else.
    const std::optional<std::string_view> title = lines.nextFilled();
    if (title == rawTitle) {
        return readRaw(lines, file);
    }
    if (title == dumpTitle) {
        return readDump(lines, file);
    }
    return std::nullopt;
}

std::optional<DisplayData> CollectionEntry::load(const std::wstring& path)
{
    const auto start = FileAccess::readStart(path, TextFormats::wholeFileReach.textScan);
    if (!start) {
        return std::nullopt;
    }
    std::optional<Bytes> bytes = readText(*start);
    DisplayData data(bytes ? std::move(*bytes)
                           : FileFormat::recognise(*start, TextFormats::wholeFileReach.bytes).bytes);
    if (data.bytes.empty()) {
        return std::nullopt;
    }
    data.takeTail();
    // What the entry holds whole, as a loaded file's size says it: the
    // views compare it with the monitor's, whose full size a read sets.
    data.fullSize = data.size();
    return data;
}
