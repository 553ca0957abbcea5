#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An INF file as Windows' setup reads one, as far as the monitor INF of
// oskal-cli override export needs: sections of lines, comments after ';'
// outside quotes, a line continued by a trailing backslash, and the fields
// of a line split at commas, with quotes taken off.
class InfReader {
public:
    explicit InfReader(const std::string& text);

    // Every line of a section, continuations joined; nothing when the
    // section is missing.
    std::optional<std::vector<std::string>> section(const std::string& name) const;
    // The value of key=value in a section; nothing when missing.
    std::optional<std::string> value(const std::string& sectionName, const std::string& key) const;

    static std::vector<std::string> fields(const std::string& line);
    // A field such as 0x1F as its byte; nothing when it is not one.
    static std::optional<std::uint8_t> byteField(const std::string& field);

private:
    std::map<std::string, std::vector<std::string>> sections;
};
