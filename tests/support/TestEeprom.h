#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A 24C02-style serial EEPROM: 256 bytes behind one device address. A write
// sets the address pointer from its first byte and stores the rest from
// there, wrapping inside the page; a read returns bytes from the pointer on,
// wrapping at the end of the array.
class TestEeprom {
public:
    static constexpr int capacity = 256;

    // The real part has 8-byte pages. Some monitors keep smaller ones, so
    // the tail of an 8-byte packet wraps over the start of its page.
    explicit TestEeprom(int pageLength = 8);

    // Erased cells read 0xFF.
    std::array<std::uint8_t, capacity> cells;
    // Offsets from this one on acknowledge writes but keep their bytes, as
    // with the write-protect pin held high (0: the whole array; 128: parts
    // that protect the upper half).
    int protectedFrom = capacity;

    // Programs bytes from offset 0 without going over the bus.
    void program(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> contents(int length = capacity) const;

    // The bytes of a write transaction after the device address: the word
    // offset, then the data.
    void write(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> read(int length);

private:
    int pageSize;
    std::uint8_t pointer = 0;
};
