#pragma once

#include "cli/Displays.h"
#include "display/linux/LinuxDisplayList.h"

// The displays on the connected DRM connectors, by card number and then
// connector name.
class LinuxDisplays : public Displays {
public:
    bool open(std::wstring& problem) override;
    std::size_t count() const override;
    Oskal::DisplayImpl& display(std::size_t index) const override;
    Oskal::LinuxDisplayImpl& linuxDisplay(std::size_t index) const;
    // Connector, driver, product ID and name; for a connector that cannot be
    // reached, "-" and why.
    std::wstring describe(std::size_t index) const override;
    // The connector's name, such as card0-DP-1.
    bool isNamed(std::size_t index, const std::wstring& name) const override;
    std::wstring unreachable(std::size_t index) const override;
    // The channels found without a link, and the buses whose driver refused
    // I2C_RDWR.
    std::vector<std::wstring> notes() const override;
    // Against the connector's edid file in sysfs.
    std::wstring copyAfterRead(std::size_t index, const std::vector<std::uint8_t>& bytes) const override;
    std::wstring copyAfterWrite(std::size_t index) const override;

private:
    LinuxDisplayList list;
};
