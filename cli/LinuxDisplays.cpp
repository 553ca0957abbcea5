/*
 * Presents the Linux DRM connectors through the Displays interface. open refreshes the
 * LinuxDisplayList, and an index is afterwards a position in list.entries; each method looks up
 * its display through linuxDisplay. Besides listing text and notes, it compares bytes just read or
 * written with the kernel's sysfs copy of the EDID.
 */
#include "cli/LinuxDisplays.h"

#include "data/block/TextChars.h"
#include "display/linux/DrmConnectors.h"

#include <algorithm>

bool LinuxDisplays::open(std::wstring& problem)
{
    return list.refresh(problem);
}

std::size_t LinuxDisplays::count() const
{
    return list.entries.size();
}

Oskal::DisplayImpl& LinuxDisplays::display(std::size_t index) const
{
    return linuxDisplay(index);
}

Oskal::LinuxDisplayImpl& LinuxDisplays::linuxDisplay(std::size_t index) const
{
    // index must be below count().
    return *list.entries[index];
}

std::wstring LinuxDisplays::describe(std::size_t index) const
{
    const Oskal::LinuxDisplayImpl& shown = linuxDisplay(index);
    const DrmConnector& connector = shown.connector();
    // Tab-separated columns: connector name, driver or "-", then either the bus identity or "-"
    // and the channel's state.
    return TextChars::widened(connector.name) + L"\t"
        + (connector.driver.empty() ? L"-" : TextChars::widened(connector.driver)) + L"\t"
        + (shown.bus() ? identity(shown) : L"-\t" + shown.channel().state);
}

bool LinuxDisplays::isNamed(std::size_t index, const std::wstring& name) const
{
    return TextChars::widened(linuxDisplay(index).connector().name) == name;
}

std::wstring LinuxDisplays::unreachable(std::size_t index) const
{
    return linuxDisplay(index).channel().problem;
}

std::vector<std::wstring> LinuxDisplays::notes() const
{
    std::vector<std::wstring> lines;
    for (const auto& display : list.entries) {
        if (!display->channel().route.empty()) {
            lines.push_back(display->channel().route);
        }
        // This note is added only for buses whose transfers fall back to plain reads and writes.
        if (display->bus() && display->bus()->plainTransfers()) {
            lines.push_back(
                TextChars::widened(display->connector().name) + L": the driver of "
                + TextChars::widened(display->bus()->device())
                + L" refuses I2C_RDWR; each transfer goes through I2C_SLAVE and a plain write() or read().");
        }
    }
    return lines;
}

std::wstring LinuxDisplays::copyAfterRead(std::size_t index, const std::vector<std::uint8_t>& bytes) const
{
    const DrmConnector& connector = linuxDisplay(index).connector();
    const std::wstring copy = L"The kernel's copy of the EDID of " + TextChars::widened(connector.name) + L" ("
        + TextChars::widened(DrmConnectors::kernelEdidFile(connector)) + L")";
    const std::vector<std::uint8_t> kept = DrmConnectors::kernelEdid(connector);
    if (kept.empty()) {
        return copy + L" is empty.";
    }
    if (kept == bytes) {
        return copy + L" agrees with what was read.";
    }
    // The kernel may hold more than was read. For example, if 128 bytes were read and the kernel
    // holds 256 whose first 128 match, the result reports agreement with the 128 and a total of
    // 256.
    if (kept.size() > bytes.size() && !bytes.empty() && std::equal(bytes.begin(), bytes.end(), kept.begin())) {
        return copy + L" agrees with the " + std::to_wstring(bytes.size()) + L" bytes read, and holds "
            + std::to_wstring(kept.size()) + L".";
    }
    return copy + L" differs from what was read: the kernel keeps the EDID it read when the monitor was connected.";
}

// The kernel reads the EDID when the monitor is connected, and never again
// of its own accord; amdgpu's display core can be told to do it at once.
std::wstring LinuxDisplays::copyAfterWrite(std::size_t index) const
{
    const DrmConnector& connector = linuxDisplay(index).connector();
    std::wstring text = L"The kernel, and with it the desktop, keeps its copy of the old EDID ("
        + TextChars::widened(DrmConnectors::kernelEdidFile(connector)) + L") until the monitor is reconnected.";
    if (connector.driver == "amdgpu") {
        // Strips "cardN-" from the connector name, so card0-DP-1 gives
        // /sys/kernel/debug/dri/0/DP-1/trigger_hotplug.
        const std::string prefix = "card" + std::to_string(connector.card) + "-";
        text += L" amdgpu reads it again without unplugging when root writes 1 to /sys/kernel/debug/dri/"
            + std::to_wstring(connector.card) + L"/" + TextChars::widened(connector.name.substr(prefix.size()))
            + L"/trigger_hotplug.";
    }
    return text;
}
