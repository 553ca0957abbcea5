#include "display/linux/LinuxDisplayList.h"

#include "display/linux/DrmConnectors.h"

bool LinuxDisplayList::refresh(std::wstring& problem)
{
    entries.clear();
    const std::vector<DrmConnector> connectors = DrmConnectors::list();
    if (connectors.empty()) {
        problem = L"No display connectors found: the kernel lists no DRM connector in /sys/class/drm.";
        return false;
    }
    for (const DrmConnector& connector : connectors) {
        if (!connector.connected) {
            continue;
        }
        std::shared_ptr<I2cBus> bus;
        if (connector.adapter) {
            bus = I2cBus::open(*connector.adapter, connector.name, problem);
            if (!bus) {
                entries.clear();
                return false;
            }
        }
        entries.push_back(std::make_unique<Oskal::LinuxDisplayImpl>(connector, std::move(bus)));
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
