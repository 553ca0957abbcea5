/*
 * Parses, edits and writes back the kernel's edid_firmware boot parameter. fromCommandLine splits
 * the command line into words, and the private constructor splits the value of a matching word at
 * commas into entries. withEntry and withoutEntry return changed copies and leave the original as
 * it was. text joins the entries back under the parameter's name.
 */
#include "display/linux/EdidFirmwareParameter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <utility>

namespace {

constexpr std::array<const char*, 2> parameterNames = {"drm.edid_firmware", "drm_kms_helper.edid_firmware"};

// The command line's words as the kernel splits them: at blanks outside
// double quotes, the quotes themselves dropped.
std::vector<std::string> words(const std::string& commandLine)
{
    std::vector<std::string> found;
    std::string word;
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '"') {
            // A quote only toggles the mode and is not kept: a="x y" gives the single word a=x y.
            quoted = !quoted;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) {
                found.push_back(std::move(word));
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        found.push_back(std::move(word));
    }
    return found;
}

// The connector an entry names; empty for an entry for every connector.
std::string connectorOf(const std::string& entry)
{
    const std::size_t colon = entry.find(':');
    // Everything before the first colon: "DP-1:edid/a.bin" gives DP-1, and "edid/a.bin" gives an
    // empty name.
    return colon == std::string::npos ? std::string() : entry.substr(0, colon);
}

} // namespace

EdidFirmwareParameter::EdidFirmwareParameter()
    : name(parameterNames.front())
{
}

EdidFirmwareParameter::EdidFirmwareParameter(std::string parameterName, const std::string& value)
    : name(std::move(parameterName))
{
    std::stringstream list(value);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        // The kernel passes over the empty entries of a list such as "a,,b".
        if (!entry.empty()) {
            entries.push_back(entry);
        }
    }
}

std::optional<EdidFirmwareParameter> EdidFirmwareParameter::fromCommandLine(const std::string& commandLine)
{
    std::optional<EdidFirmwareParameter> found;
    for (const std::string& word : words(commandLine)) {
        // What follows "--" is for init, not for the kernel.
        if (word == "--") {
            break;
        }
        for (const char* parameterName : parameterNames) {
            const std::string prefix = std::string(parameterName) + "=";
            if (word.starts_with(prefix)) {
                // A later match replaces found, name included, so the text written back keeps the
                // name of the last occurrence.
                found = EdidFirmwareParameter(parameterName, word.substr(prefix.size()));
            }
        }
    }
    return found;
}

std::optional<std::string> EdidFirmwareParameter::entryFor(const std::string& connector) const
{
    std::optional<std::string> forEvery;
    for (const std::string& entry : entries) {
        const std::string named = connectorOf(entry);
        // The first entry that names the connector returns at once, while forEvery keeps being
        // overwritten, so the last unnamed entry is the fallback.
        if (named == connector) {
            return entry;
        }
        if (named.empty()) {
            forEvery = entry;
        }
    }
    return forEvery;
}

EdidFirmwareParameter EdidFirmwareParameter::withEntry(const std::string& connector, const std::string& file) const
{
    EdidFirmwareParameter changed = withoutEntry(connector);
    // The position comes from the original list. Every entry before the first match survives in
    // changed, so the same index lands in place. With no match, first is the end, and the new
    // entry goes last.
    const auto first = std::ranges::find(entries, connector, connectorOf);
    const auto position = changed.entries.begin() + (first - entries.begin());
    changed.entries.insert(position, connector + ":" + file);
    return changed;
}

EdidFirmwareParameter EdidFirmwareParameter::withoutEntry(const std::string& connector) const
{
    EdidFirmwareParameter changed = *this;
    // An empty connector matches the unnamed entries and drops them.
    std::erase_if(changed.entries, [&](const std::string& entry) { return connectorOf(entry) == connector; });
    return changed;
}

bool EdidFirmwareParameter::empty() const
{
    return entries.empty();
}

std::string EdidFirmwareParameter::text() const
{
    std::string value;
    for (const std::string& entry : entries) {
        value += (value.empty() ? "" : ",") + entry;
    }
    // With no entries this still gives the name and "=" with nothing after it.
    return name + "=" + value;
}
