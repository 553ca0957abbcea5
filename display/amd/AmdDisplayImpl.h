#pragma once

#include "display/DisplayImpl.h"
#include "display/amd/AdlLibraryRef.h"

#include <cstdint>
#include <vector>

namespace Oskal {

// A monitor on an AMD adapter. Each I2C transfer is one
// ADL_Display_DDCBlockAccess_Get call on its adapter and display index.
class AmdDisplayImpl : public DisplayImpl {
public:
    // Takes one more reference on the library, which is loaded already.
    AmdDisplayImpl(const AdlLibraryRef& library, std::int32_t adapterIndex, std::int32_t displayIndex);

    DisplayPtr clone() const override;
    int vendor() const override;
    bool i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length) override;
    bool i2cWrite(const std::vector<std::uint8_t>& packet) override;

protected:
    AmdDisplayImpl(const AmdDisplayImpl&) = default;

    BackEndIdentifiers backEndIdentifiers() const override;

private:
    // Sends the bytes (device address first); a read also fills receive.
    bool ddcTransfer(std::vector<char> send, std::vector<std::uint8_t>& receive);

    AdlLibraryRef library;
    // ADL's iAdapterIndex of the adapter record and the display's
    // iDisplayLogicalIndex.
    std::int32_t adapterIndex;
    std::int32_t displayIndex;
};

}
