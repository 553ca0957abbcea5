#include "cli/LinuxDisplays.h"

#include "data/TextChars.h"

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
    return TextChars::widened(connector.name) + L"\t"
        + (connector.driver.empty() ? L"-" : TextChars::widened(connector.driver)) + L"\t"
        + (shown.bus() ? identity(shown) : L"-\tno DDC channel");
}

bool LinuxDisplays::isNamed(std::size_t index, const std::wstring& name) const
{
    return TextChars::widened(linuxDisplay(index).connector().name) == name;
}

std::wstring LinuxDisplays::unreachable(std::size_t index) const
{
    const Oskal::LinuxDisplayImpl& chosen = linuxDisplay(index);
    if (chosen.bus()) {
        return {};
    }
    return TextChars::widened(chosen.connector().name)
        + L" has no DDC channel: its driver gives the connector no I2C adapter, as for a DisplayPort MST stream, "
          L"so its monitor can be neither read nor written.";
}

std::vector<std::wstring> LinuxDisplays::notes() const
{
    std::vector<std::wstring> lines;
    for (const auto& display : list.entries) {
        if (display->bus() && display->bus()->plainTransfers()) {
            lines.push_back(
                TextChars::widened(display->connector().name) + L": the driver of "
                + TextChars::widened(display->bus()->device())
                + L" refuses I2C_RDWR; each transfer goes through I2C_SLAVE and a plain write() or read().");
        }
    }
    return lines;
}
