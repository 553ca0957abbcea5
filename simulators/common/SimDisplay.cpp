#include "simulators/common/SimDisplay.h"

#include <utility>

SimDisplay::SimDisplay(int displayId, std::string key)
    : id(displayId)
    , stateKey(std::move(key))
{
}

bool SimDisplay::program(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    int& length = programmed[address];
    if (length + static_cast<int>(bytes.size()) > Eeprom::capacity) {
        return false;
    }
    eeproms[address].program(bytes, length);
    length += static_cast<int>(bytes.size());
    return true;
}

bool SimDisplay::write(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    const auto device = eeproms.find(address);
    if (device == eeproms.end()) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    const auto data = bytes.subspan(1);
    if (!data.empty() && refusesWrite()) {
        return false;
    }
    device->second.setPointer(bytes[0]);
    if (!writeProtected) {
        device->second.write(data, pageSize);
    }
    return true;
}

bool SimDisplay::read(std::uint8_t address, std::span<std::uint8_t> out)
{
    // The low address bit is the bus's read flag.
    if ((address & 1) == 0) {
        return false;
    }
    const auto device = eeproms.find(static_cast<std::uint8_t>(address - 1));
    if (device == eeproms.end()) {
        return false;
    }
    if (refuses(failReads)) {
        return false;
    }
    device->second.read(out);
    return true;
}

bool SimDisplay::refuses(int& countdown)
{
    if (countdown > 0) {
        --countdown;
        return true;
    }
    return faultPercent > 0 && static_cast<int>(faultDraws() % 100) < faultPercent;
}

bool SimDisplay::refusesWrite()
{
    if (writesBeforeFailing > 0) {
        --writesBeforeFailing;
        return false;
    }
    return refuses(failWrites);
}

std::map<std::uint8_t, Eeprom>& SimDisplay::devices()
{
    return eeproms;
}

const std::map<std::uint8_t, Eeprom>& SimDisplay::devices() const
{
    return eeproms;
}
