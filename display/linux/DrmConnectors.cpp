/*
 * Reads DRM connectors and their cards' I2C adapters from the entries under /sys/class/drm. list
 * walks that folder once and keeps names of the form card<N>-<name>. It fills each connector from
 * its status file, its card's driver link and its DDC adapter link or folder. The other functions
 * look up one card or connector at a time by building the same sysfs paths from numbers and names.
 * A missing link, folder or file yields an empty result.
 */
#include "display/linux/DrmConnectors.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const fs::path drmClass = "/sys/class/drm";

// The number after prefix, where a separator or the end follows it: card3
// in "card3-HDMI-A-1", 7 in "i2c-7".
std::optional<int> numberAfter(std::string_view prefix, std::string_view name, std::string_view& rest)
{
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    // A prefix with no digits after it, a number too large for int, or a minus sign all give
    // nothing. For example, "card" and "card-1" both fail.
    if (error != std::errc() || end == first || number < 0) {
        return std::nullopt;
    }
    rest = std::string_view(end, static_cast<std::size_t>(last - end));
    return number;
}

// A connector is card<N>-<name>; card<N> itself, renderD<N> and version are
// not connectors.
std::optional<int> cardOfConnector(std::string_view name)
{
    std::string_view rest;
    const auto card = numberAfter("card", name, rest);
    // rest must be a dash followed by at least one more character. "card0-DP-1" gives 0, while
    // "card0" and "card0-" give nothing; "renderD128" fails the prefix.
    return card && rest.size() > 1 && rest.front() == '-' ? card : std::nullopt;
}

// Only an exact i2c-<N> names an adapter: the bus opened is /dev/i2c-<N>.
std::optional<int> adapterNamed(std::string_view name)
{
    std::string_view rest;
    const auto number = numberAfter("i2c-", name, rest);
    // An empty rest rejects names such as "i2c-7-x". When the prefix fails, rest stays empty, but
    // number is already nothing.
    return rest.empty() ? number : std::nullopt;
}

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    // A missing file leaves line empty, so callers see no status or no name.
    std::getline(in, line);
    return line;
}

std::string linkName(const fs::path& link)
{
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    // Only the last part of the target is kept: a link to ../../drivers/amdgpu gives amdgpu.
    return error ? std::string() : target.filename().string();
}

// Most drivers link the connector to its adapter; i915 puts a DisplayPort
// AUX channel's adapter in the connector's own folder instead.
std::optional<int> ddcAdapter(const fs::path& connector)
{
    // When a ddc link exists, its target alone decides, even if it names no adapter; the folder is
    // searched only when there is no link.
    const std::string linked = linkName(connector / "ddc");
    if (!linked.empty()) {
        return adapterNamed(linked);
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(connector, error)) {
        const auto number = adapterNamed(entry.path().filename().string());
        // The first i2c-<N> folder the iteration meets is taken. Directory order is unspecified,
        // so with several folders any one of them may be chosen.
        if (number && entry.is_directory(error)) {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<DrmConnector> DrmConnectors::list()
{
    std::vector<DrmConnector> connectors;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(drmClass, error)) {
        const std::string name = entry.path().filename().string();
        const auto card = cardOfConnector(name);
        if (!card) {
            continue;
        }
        // The driver comes from the card's folder, not the connector's, so every connector of a
        // card gets the same driver.
        connectors.push_back({*card, name, linkName(drmClass / ("card" + std::to_string(*card)) / "device" / "driver"),
                              firstLine(entry.path() / "status") == "connected", ddcAdapter(entry.path())});
    }
    // Names within a card sort as text, so card0-DP-10 comes before card0-DP-2.
    std::ranges::sort(connectors, [](const DrmConnector& a, const DrmConnector& b) {
        return a.card != b.card ? a.card < b.card : a.name < b.name;
    });
    return connectors;
}

std::vector<int> DrmConnectors::cardAdapters(int card)
{
    std::vector<int> adapters;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(drmClass / ("card" + std::to_string(card)) / "device", error)) {
        const auto number = adapterNamed(entry.path().filename().string());
        // Only folders named exactly i2c-<N> count.
        if (number && entry.is_directory(error)) {
            adapters.push_back(*number);
        }
    }
    // Sorted so that adapters are probed, and listed in problem text, in number order.
    std::ranges::sort(adapters);
    return adapters;
}

std::string DrmConnectors::cardFunction(int card)
{
    return linkName(drmClass / ("card" + std::to_string(card)) / "device");
}

std::string DrmConnectors::cardAdapterName(int card, int adapter)
{
    // The path is built from the card and adapter numbers; the result is empty when that adapter
    // has no name file below the card.
    return firstLine(drmClass / ("card" + std::to_string(card)) / "device" / ("i2c-" + std::to_string(adapter))
                     / "name");
}

std::vector<std::uint8_t> DrmConnectors::kernelEdid(const DrmConnector& connector)
{
    std::ifstream in(kernelEdidFile(connector), std::ios::binary);
    // The whole file is read in binary, extension blocks included; a missing file gives an empty
    // vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DrmConnectors::kernelEdidFile(const DrmConnector& connector)
{
    return (drmClass / connector.name / "edid").string();
}
