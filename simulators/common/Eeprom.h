#pragma once

#include <array>
#include <cstdint>
#include <span>

// A 24C02-style serial EEPROM as a monitor carries it behind one DDC device
// address: 256 bytes and an 8-bit address pointer. Reads run on from the
// pointer and wrap from 255 to 0; a write stores its data from the pointer
// inside one page, wrapping to the page's start, as the chip's page buffer does.
class Eeprom {
public:
    static constexpr int capacity = 256;

    // Unprogrammed cells read as 0xFF.
    Eeprom();

    // Scenario contents placed from a byte offset; the caller keeps them
    // inside the 256 bytes.
    void program(std::span<const std::uint8_t> data, int from);
    void setPointer(std::uint8_t offset);
    void read(std::span<std::uint8_t> out);
    void write(std::span<const std::uint8_t> data, int pageSize);

    const std::array<std::uint8_t, capacity>& contents() const;
    void restore(const std::array<std::uint8_t, capacity>& saved);

private:
    std::array<std::uint8_t, capacity> cells;
    std::uint8_t pointer = 0;
};
