#pragma once

#include "simulators/common/Eeprom.h"

#include <cstdint>
#include <span>
#include <vector>

// The simulators' 24C02 model as the DDC tests drive it: one transaction at
// a time, with the page size and write protection a test monitor may show.
// A write sets the address pointer from its first byte and stores the rest
// from there; a read returns bytes from the pointer on.
class TestEeprom {
public:
    static constexpr int capacity = Eeprom::capacity;

    // The real part has 8-byte pages. Some monitors keep smaller ones, so
    // the tail of an 8-byte packet wraps over the start of its page.
    explicit TestEeprom(int pageLength = 8);

    // Offsets from this one on acknowledge writes but keep their bytes, as
    // with the write-protect pin held high (0: the whole array; 128: parts
    // that protect the upper half).
    int protectedFrom = capacity;

    // Programs bytes from offset 0 without going over the bus; what goes
    // past the end is dropped.
    void program(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> contents(int length = capacity) const;

    // The bytes of a write transaction after the device address: the word
    // offset, then the data.
    void write(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> read(int length);

private:
    Eeprom chip;
    int pageSize;
};
