/*
 * Parses INF text into named sections of logical lines and reads keys and comma-separated fields
 * from them. The constructor does all the parsing at once. Each raw line loses its comment and its
 * surrounding blanks, lines that end in a backslash are joined to the next, and each remaining
 * line is stored under the last section header seen. section and value only look up the stored
 * map, while fields and byteField work on single lines and need no reader.
 */
#include "InfReader.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Strips spaces, tabs and the carriage return that getline leaves on CRLF text; a line of blanks
// only gives an empty string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Each double quote flips the quoted state, so in key="a;b" the semicolon stays and only a
// semicolon outside quotes starts a comment.
std::string withoutComment(const std::string& line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ';' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

} // namespace

InfReader::InfReader(const std::string& text)
{
    std::istringstream in(text);
    std::string raw;
    std::string current;
    std::string pending;
    while (std::getline(in, raw)) {
        std::string line = trimmed(withoutComment(raw));
        // The comment is removed before the backslash is checked, so a backslash followed by a
        // comment still continues the line.
        if (!line.empty() && line.back() == '\\') {
            pending += line.substr(0, line.size() - 1);
            continue;
        }
        line = trimmed(pending + line);
        pending.clear();
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            // Creates an empty entry, so section finds a header that has no lines.
            sections[current];
        } else {
            // Lines before any header go into the section named by the empty string, and a
            // repeated header adds to the same section.
            sections[current].push_back(line);
        }
    }
}

std::optional<std::vector<std::string>> InfReader::section(const std::string& name) const
{
    const auto found = sections.find(name);
    return found == sections.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> InfReader::value(const std::string& sectionName, const std::string& key) const
{
    for (const std::string& line : section(sectionName).value_or(std::vector<std::string>())) {
        const std::size_t equals = line.find('=');
        // Only the first line whose trimmed key matches counts; a missing section is searched as
        // empty.
        if (equals != std::string::npos && trimmed(line.substr(0, equals)) == key) {
            return trimmed(line.substr(equals + 1));
        }
    }
    return std::nullopt;
}

// Splits at commas outside quotes and drops the quotes themselves, so a,"b,c" gives a and b,c; an
// empty line gives one empty field.
std::vector<std::string> InfReader::fields(const std::string& line)
{
    std::vector<std::string> result;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            result.push_back(trimmed(field));
            field.clear();
        } else {
            field += c;
        }
    }
    result.push_back(trimmed(field));
    return result;
}

std::optional<std::uint8_t> InfReader::byteField(const std::string& field)
{
    // Accepts 0x or 0X followed by one or two hex digits: 0x1F gives 31, while 0x100 fails the
    // length check.
    if (field.size() < 3 || field.size() > 4 || field[0] != '0' || (field[1] != 'x' && field[1] != 'X')
        || !std::all_of(field.begin() + 2, field.end(),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(std::stoul(field.substr(2), nullptr, 16));
}
