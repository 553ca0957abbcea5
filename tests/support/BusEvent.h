#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <vector>

// One thing that happened on a test monitor's DDC bus, in the order it
// happened: a write transaction, a read transaction, or a wait between them.
struct BusEvent {
    enum class Kind { Write, Read, Wait };

    Kind kind = Kind::Write;
    // Write: the whole packet, device address first.
    std::vector<std::uint8_t> packet;
    // Read: the 8-bit read address and the bytes asked for.
    std::uint8_t address = 0;
    int length = 0;
    // Write and Read: whether the device acknowledged.
    bool acknowledged = true;
    // Wait: how long the display waited.
    std::chrono::milliseconds duration{0};

    bool operator==(const BusEvent&) const = default;

    static BusEvent write(std::vector<std::uint8_t> packet, bool acknowledged = true);
    static BusEvent read(std::uint8_t address, int length, bool acknowledged = true);
    static BusEvent wait(std::chrono::milliseconds duration);
};

std::ostream& operator<<(std::ostream& out, const BusEvent& event);
