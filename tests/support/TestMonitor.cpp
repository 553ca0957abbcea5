/*
 * Routes each write and read to the EEPROM picked by its device address, and logs every transfer
 * and wait as a BusEvent. Writes and reads are numbered separately, so a test can refuse or garble
 * chosen transfers. The constructor installs default EEPROM models at 0xA0 and 0xA4, which tests
 * reach through devices or eeprom.
 */
#include "support/TestMonitor.h"

#include <span>
#include <utility>

TestMonitor::TestMonitor()
    : devices{{0xA0, TestEeprom()}, {0xA4, TestEeprom()}}
{
}

TestEeprom& TestMonitor::eeprom(std::uint8_t address)
{
    // at throws std::out_of_range for an address with no device.
    return devices.at(address);
}

bool TestMonitor::write(const std::vector<std::uint8_t>& packet)
{
    // The counter advances on every attempt, acknowledged or not. An empty packet or an unknown
    // address is logged as not acknowledged.
    const bool refused = refusedWrites.contains(writes++);
    const auto device = packet.empty() ? devices.end() : devices.find(packet[0]);
    const bool acknowledged = !refused && device != devices.end();
    if (acknowledged) {
        device->second.write(std::span(packet).subspan(1));
    }
    record(BusEvent::write(packet, acknowledged));
    return acknowledged;
}

bool TestMonitor::read(std::uint8_t address, std::vector<std::uint8_t>& out, int length)
{
    const int number = reads++;
    const bool refused = refusedReads.contains(number);
    // A read address is the device's write address with the low bit set.
    const auto device = (address & 1) != 0 ? devices.find(address & 0xFE) : devices.end();
    const bool acknowledged = !refused && device != devices.end();
    if (acknowledged) {
        // out is left untouched when the read is not acknowledged.
        out = device->second.read(length);
        if (garbledReads.contains(number) && !out.empty()) {
            // Read 3 of an 8-byte read inverts byte 3, and read 10 inverts byte 10 % 8 = 2.
            out[static_cast<std::size_t>(number) % out.size()] ^= 0xFF;
        }
    }
    record(BusEvent::read(address, length, acknowledged));
    return acknowledged;
}

void TestMonitor::wait(std::chrono::milliseconds duration)
{
    record(BusEvent::wait(duration));
}

void TestMonitor::record(BusEvent event)
{
    log.push_back(std::move(event));
    // The event is appended before the callback runs, so the callback finds it as log.back() with
    // the whole log before it.
    if (onEvent) {
        onEvent(log.back());
    }
}
