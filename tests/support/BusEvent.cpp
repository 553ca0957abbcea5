/*
 * Builds bus events through three factories, each of which fills only its kind's fields, and
 * prints them in a short readable form for test output.
 */
#include "support/BusEvent.h"

#include <iomanip>
#include <utility>

BusEvent BusEvent::write(std::vector<std::uint8_t> packet, bool acknowledged)
{
    // Fields the factory does not set keep their defaults, so comparing two events field by field
    // stays meaningful.
    BusEvent event;
    event.kind = Kind::Write;
    event.packet = std::move(packet);
    event.acknowledged = acknowledged;
    return event;
}

BusEvent BusEvent::read(std::uint8_t address, int length, bool acknowledged)
{
    BusEvent event;
    event.kind = Kind::Read;
    event.address = address;
    event.length = length;
    event.acknowledged = acknowledged;
    return event;
}

BusEvent BusEvent::wait(std::chrono::milliseconds duration)
{
    BusEvent event;
    event.kind = Kind::Wait;
    event.duration = duration;
    return event;
}

std::ostream& operator<<(std::ostream& out, const BusEvent& event)
{
    const auto hex = [&out](unsigned value) {
        // Each value prints as a space and two upper-case hex digits, then the stream is switched
        // back to decimal.
        out << ' ' << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << value << std::dec;
    };
    // For example, write({0x6E, 0x01}) prints "write 6E 01", and a refused read(0xA1, 128) prints
    // "read A1 x128 (refused)".
    switch (event.kind) {
    case BusEvent::Kind::Write:
        out << "write";
        for (const std::uint8_t byte : event.packet) {
            hex(byte);
        }
        break;
    case BusEvent::Kind::Read:
        out << "read";
        hex(event.address);
        out << " x" << event.length;
        break;
    case BusEvent::Kind::Wait:
        // A wait has no acknowledgement, so it returns before the refusal suffix is added.
        return out << "wait " << event.duration.count() << " ms";
    }
    return out << (event.acknowledged ? "" : " (refused)");
}
