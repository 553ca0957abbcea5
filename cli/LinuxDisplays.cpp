#include "cli/LinuxDisplays.h"

namespace {

// Names from sysfs and /dev are ASCII.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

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
    return *list.entries[index];
}

std::wstring LinuxDisplays::describe(std::size_t index) const
{
    const Oskal::LinuxDisplayImpl& shown = linuxDisplay(index);
    const DrmConnector& connector = shown.connector();
    return wide(connector.name) + L"\t" + (connector.driver.empty() ? L"-" : wide(connector.driver)) + L"\t"
        + (shown.bus() ? identity(shown) : L"-\tno DDC channel");
}

bool LinuxDisplays::isNamed(std::size_t index, const std::wstring& name) const
{
    return wide(linuxDisplay(index).connector().name) == name;
}

std::wstring LinuxDisplays::unreachable(std::size_t index) const
{
    const Oskal::LinuxDisplayImpl& chosen = linuxDisplay(index);
    if (chosen.bus()) {
        return {};
    }
    return wide(chosen.connector().name)
        + L" has no DDC channel: its driver gives the connector no I2C adapter, as for a DisplayPort MST stream, "
          L"so its monitor can be neither read nor written.";
}

std::vector<std::wstring> LinuxDisplays::notes() const
{
    std::vector<std::wstring> lines;
    for (const auto& display : list.entries) {
        if (display->bus() && display->bus()->plainTransfers()) {
            lines.push_back(
                wide(display->connector().name) + L": the driver of " + wide(display->bus()->device())
                + L" refuses I2C_RDWR; each transfer goes through I2C_SLAVE and a plain write() or read().");
        }
    }
    return lines;
}
