#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>

// When a unit was made: the week in byte 16 and the year in byte 17 of an
// EDID base block. Units of one model differ here as in their serial.
// data must hold a base block.
class EdidManufactureDate {
public:
    static constexpr std::int32_t weekOffset = 16;
    static constexpr std::int32_t yearOffset = 17;
    static constexpr int yearBase = 1990;
    // Week 0xFF turns the year into the model year; week 0 leaves the week out.
    static constexpr std::uint8_t modelYearWeek = 0xFF;
    static constexpr std::uint8_t noWeek = 0x00;
    static constexpr std::uint8_t lastWeek = 54;

    std::uint8_t week = noWeek;
    int year = yearBase;

    static EdidManufactureDate read(const DisplayData& data);
    // Writes both bytes; the caller fixes the checksum.
    void write(DisplayData& data) const;
    // A week that exists or one of the two marks, and a year the byte can
    // hold that is not an erased 0xFF.
    bool plausible() const;

    bool operator==(const EdidManufactureDate&) const = default;
};
