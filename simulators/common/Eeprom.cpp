#include "simulators/common/Eeprom.h"

#include <algorithm>

Eeprom::Eeprom()
{
    cells.fill(0xFF);
}

void Eeprom::program(std::span<const std::uint8_t> data, int from)
{
    std::ranges::copy(data, cells.begin() + from);
}

void Eeprom::setPointer(std::uint8_t offset)
{
    pointer = offset;
}

void Eeprom::read(std::span<std::uint8_t> out)
{
    for (std::uint8_t& byte : out) {
        byte = cells[pointer++];
    }
}

void Eeprom::write(std::span<const std::uint8_t> data, int pageSize)
{
    const int pageStart = pointer / pageSize * pageSize;
    int inPage = pointer - pageStart;
    // More bytes than the page holds wrap round and overwrite the page's
    // first bytes: the chip latches only one page per write cycle.
    for (const std::uint8_t byte : data) {
        cells[static_cast<std::size_t>(pageStart + inPage)] = byte;
        inPage = (inPage + 1) % pageSize;
    }
    pointer = static_cast<std::uint8_t>(pageStart + inPage);
}

const std::array<std::uint8_t, Eeprom::capacity>& Eeprom::contents() const
{
    return cells;
}

void Eeprom::restore(const std::array<std::uint8_t, capacity>& saved)
{
    cells = saved;
}
