#include "display/linux/LinuxDisplayList.h"

#include "display/linux/DdcChannelSearch.h"
#include "display/linux/DrmConnectors.h"

#include <algorithm>

bool LinuxDisplayList::refresh(std::wstring& problem)
{
    entries.clear();
    std::vector<DrmConnector> connectors = DrmConnectors::list();
    if (connectors.empty()) {
        problem = L"No display connectors found: the kernel lists no DRM connector in /sys/class/drm.";
        return false;
    }
    for (DrmConnector& connector : connectors) {
        if (connector.connected) {
            DdcChannel channel = DdcChannelSearch::find(connector);
            entries.push_back(std::make_unique<Oskal::LinuxDisplayImpl>(connector, std::move(channel)));
        }
    }
    // With nothing to reach, the first closed bus is what the user must mend.
    const auto reachable = [](const auto& display) { return display->bus() != nullptr; };
    const auto blocked = [](const auto& display) { return display->channel().blocked; };
    if (std::ranges::none_of(entries, reachable)) {
        if (const auto first = std::ranges::find_if(entries, blocked); first != entries.end()) {
            problem = (*first)->channel().problem;
            entries.clear();
            return false;
        }
    }
    // A monitor that does not answer keeps an empty block: its connector says
    // it is there, and its EEPROM may be the one to repair.
    for (const auto& display : entries) {
        if (display->bus()) {
            display->readBlock(Oskal::DisplayImpl::edidAddress, display->edid);
        }
    }
    return true;
}
