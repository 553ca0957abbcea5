/*
 * Remembers, for each connector name, the channel found for it (card function and adapter name) in
 * a tab-separated ddc-channels file in the oskal state folder. find and keep each read the whole
 * file into a map. keep rewrites all of it, and only when the entry is new or has changed, so the
 * file's lines stay sorted by connector name.
 */
#include "display/linux/RememberedChannels.h"

#include "data/files/FileAccess.h"
#include "display/linux/LinuxBackupFolder.h"

#include <map>
#include <sstream>

namespace {

// One connector a line: its name, the card's PCI function and the
// adapter's name, separated by tabs.
constexpr char separator = '\t';
// Far more than the lines of every connector a machine has.
constexpr std::size_t fileLimit = 64 * 1024;

using Lines = std::map<std::string, RememberedChannels::Channel>;

Lines parse(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find(separator);
        // A line with fewer than two tabs is skipped.
        const std::size_t second = first == std::string::npos ? first : line.find(separator, first + 1);
        if (second != std::string::npos) {
            // card0-DP-1, F and A with tabs between them become the key card0-DP-1 with function F
            // and adapter A; any further tabs stay in the adapter name, and a later line for the
            // same connector wins.
            lines[line.substr(0, first)] = {line.substr(first + 1, second - first - 1), line.substr(second + 1)};
        }
    }
    return lines;
}

std::string text(const Lines& lines)
{
    std::string out;
    for (const auto& [connector, channel] : lines) {
        out += connector + separator + channel.cardFunction + separator + channel.adapterName + '\n';
    }
    return out;
}

// A name that would break its line is not kept: such a channel is found
// by the kernel's EDID or not at all.
bool fitsALine(const std::string& part)
{
    return part.find(separator) == std::string::npos && part.find('\n') == std::string::npos;
}

Lines read(const std::wstring& file)
{
    const auto start = FileAccess::readStart(file, fileLimit);
    // When readStart gives nothing, the map is empty, as it is for a new file.
    return start ? parse(start->bytes) : Lines();
}

} // namespace

std::optional<RememberedChannels::Channel> RememberedChannels::find(const std::string& connector)
{
    std::wstring file;
    if (!locate(file)) {
        return std::nullopt;
    }
    const Lines lines = read(file);
    const auto found = lines.find(connector);
    return found == lines.end() ? std::nullopt : std::optional<Channel>(found->second);
}

bool RememberedChannels::keep(const std::string& connector, const Channel& channel, std::wstring& problem)
{
    if (!fitsALine(connector) || !fitsALine(channel.cardFunction) || !fitsALine(channel.adapterName)) {
        // Such a channel is not stored, but this is not a failure: the caller gets true and no
        // problem.
        return true;
    }
    std::wstring file;
    if (!locate(file)) {
        problem = L"Its channel cannot be remembered: neither XDG_STATE_HOME nor the home folder is known.";
        return false;
    }
    Lines lines = read(file);
    // Nothing is written when the same channel is already stored.
    if (const auto known = lines.find(connector); known != lines.end() && known->second == channel) {
        return true;
    }
    lines[connector] = channel;
    const std::filesystem::path path = FileAccess::filePath(file);
    if (!FileAccess::createPrivateFolders(path.parent_path()) || !FileAccess::replaceFile(file, text(lines))) {
        problem = L"Its channel cannot be remembered: " + file + L" cannot be written.";
        return false;
    }
    return true;
}

bool RememberedChannels::locate(std::wstring& file)
{
    std::wstring folder;
    if (!LinuxBackupFolder::locateState(folder)) {
        return false;
    }
    file = folder + L"/ddc-channels";
    return true;
}
