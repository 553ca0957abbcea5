/*
 * Simulates a monitor's I2C devices. program fills EEPROMs from the scenario and, with E-DDC,
 * spreads a long EDID over segment devices. write and read find their EEPROM through device, which
 * honours the segment chosen at 0x60, and pass the fault countdowns and random draws before
 * touching it. endTransaction sets the segment back to 0 after each STOP.
 */
#include "simulators/common/SimDisplay.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint8_t edidAddress = 0xA0;
// 7-bit 0x30 in the 8-bit form of the scenario's addresses.
constexpr std::uint8_t segmentPointerAddress = 0x60;
// The segment pointer is one byte; E-DDC gives EDIDs 128 segments at most.
constexpr int segmentCount = 128;

}

SimDisplay::SimDisplay(int displayId, std::string key)
    : id(displayId)
    , stateKey(std::move(key))
{
}

bool SimDisplay::program(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    int& length = programmed[address];
    // With the segment pointer only the EDID address spans all segments; if Eeprom::capacity is
    // 256, a 384-byte EDID fills segment 0 and half of segment 1.
    const int segments = address == edidAddress && segmentPointer ? segmentCount : 1;
    if (length + static_cast<int>(bytes.size()) > segments * Eeprom::capacity) {
        return false;
    }
    // Even no bytes make a device that acknowledges.
    programmedDevice(address, 0);
    while (!bytes.empty()) {
        // length counts bytes already programmed; with capacity 256 and length 250, 10 new bytes
        // split into 6 at offset 250 of segment 0 and 4 at offset 0 of segment 1.
        const int inSegment = length % Eeprom::capacity;
        const auto piece = bytes.first(std::min(bytes.size(), static_cast<std::size_t>(Eeprom::capacity - inSegment)));
        programmedDevice(address, length / Eeprom::capacity).program(piece, inSegment);
        length += static_cast<int>(piece.size());
        bytes = bytes.subspan(piece.size());
    }
    return true;
}

bool SimDisplay::write(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    // A one-byte write to 0x60 sets the segment only when E-DDC is on; otherwise 0x60 is looked up
    // like any other device.
    if (address == segmentPointerAddress && segmentPointer && bytes.size() == 1) {
        segment = bytes[0];
        return true;
    }
    Eeprom* const target = device(address);
    if (!target) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    // A write of just the pointer byte is never refused; only writes carrying data use up the
    // write countdowns and draws.
    const auto data = bytes.subspan(1);
    if (!data.empty() && refusesWrite()) {
        return false;
    }
    // The pointer still moves when write protection drops the data.
    target->setPointer(bytes[0]);
    if (!writeProtected) {
        target->write(data, pageSize);
    }
    return true;
}

bool SimDisplay::read(std::uint8_t address, std::span<std::uint8_t> out)
{
    // The low address bit is the bus's read flag.
    if ((address & 1) == 0) {
        return false;
    }
    // Reads arrive on the odd address, so the device is found under the even one: 0xA1 reads what
    // was programmed at 0xA0.
    Eeprom* const source = device(static_cast<std::uint8_t>(address - 1));
    if (!source) {
        return false;
    }
    if (refuses(failReads)) {
        return false;
    }
    source->read(out);
    garble(out);
    return true;
}

void SimDisplay::garble(std::span<std::uint8_t> out)
{
    if (readsBeforeGarbling > 0) {
        --readsBeforeGarbling;
        return;
    }
    if (garbleReads == 0 || out.empty()) {
        return;
    }
    --garbleReads;
    // garbled grows with each garbled read, so the first flips byte 0, the next byte 1, wrapping
    // at the read's length.
    out[static_cast<std::size_t>(garbled) % out.size()] ^= 0xFF;
    ++garbled;
}

void SimDisplay::endTransaction()
{
    segment = 0;
}

Eeprom* SimDisplay::device(std::uint8_t address)
{
    // A nonzero segment redirects only 0xA0, and a segment with nothing programmed leaves it
    // unacknowledged.
    if (address == edidAddress && segment != 0) {
        const auto found = edidSegments.find(segment);
        return found == edidSegments.end() ? nullptr : &found->second;
    }
    const auto found = eeproms.find(address);
    return found == eeproms.end() ? nullptr : &found->second;
}

Eeprom& SimDisplay::programmedDevice(std::uint8_t address, int segmentNumber)
{
    return segmentNumber == 0 ? eeproms[address] : edidSegments[segmentNumber];
}

bool SimDisplay::refuses(int& countdown)
{
    if (countdown > 0) {
        --countdown;
        return true;
    }
    // Once the countdown is spent, a positive faultPercent takes one draw per call; 30 refuses
    // when the draw mod 100 is 0 to 29.
    return faultPercent > 0 && static_cast<int>(faultDraws() % 100) < faultPercent;
}

bool SimDisplay::refusesWrite()
{
    // writesBeforeFailing is spent first: with 2 and failWrites 1, two data writes pass and the
    // third fails.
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
