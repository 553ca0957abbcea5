#include "data/collection/CollectionEntry.h"

#include "data/block/TextChars.h"
#include "data/files/FileFormat.h"
#include "data/files/TextFormats.h"

#include <algorithm>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char ruleChar = '-';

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

// The lines of a text, each without its line break.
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

// The pairs of one row, separated by whitespace; false when a word of the
// row is not one hexadecimal pair.
bool appendRow(std::string_view row, Bytes& bytes)
{
    while (!row.empty()) {
        if (row.size() < 2) {
            return false;
        }
        const int high = TextChars::hexDigitValue(static_cast<std::uint8_t>(row[0]));
        const int low = TextChars::hexDigitValue(static_cast<std::uint8_t>(row[1]));
        if (high < 0 || low < 0 || (row.size() > 2 && !TextChars::isWhitespace(static_cast<std::uint8_t>(row[2])))) {
            return false;
        }
        if (bytes.size() < TextFormats::blockReach.bytes) {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        row = trimmed(row.substr(2));
    }
    return true;
}

} // namespace

std::optional<Bytes> CollectionEntry::readHexDump(const FileAccess::FileStart& file)
{
    Lines lines(file.bytes);
    std::optional<std::string_view> line = lines.next();
    // The title may follow blank lines, nothing else.
    while (line && trimmed(*line).empty()) {
        line = lines.next();
    }
    if (!line || trimmed(*line) != dumpTitle) {
        return std::nullopt;
    }
    Bytes bytes;
    bool ruled = false;
    for (line = lines.next(); line && !ruled; line = lines.next()) {
        const std::string_view row = trimmed(*line);
        ruled = isRule(row);
        if (!ruled && !appendRow(row, bytes)) {
            return std::nullopt;
        }
    }
    // A dump that runs into the end of a file start cut short may miss rows.
    if (bytes.empty() || (!ruled && !file.wholeFile)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<DisplayData> CollectionEntry::load(const std::wstring& path)
{
    const auto start = FileAccess::readStart(path, TextFormats::blockReach.textScan);
    if (!start) {
        return std::nullopt;
    }
    std::optional<Bytes> bytes = readHexDump(*start);
    DisplayData data(bytes ? std::move(*bytes) : FileFormat::recognise(*start, TextFormats::blockReach.bytes).bytes);
    if (data.bytes.empty()) {
        return std::nullopt;
    }
    data.applySizeLimits();
    return data;
}
