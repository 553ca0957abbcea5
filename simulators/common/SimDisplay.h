#pragma once

#include "simulators/common/Eeprom.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>

// One simulated monitor on a DDC channel: an EEPROM behind each device
// address the scenario gives it, and the faults it is to show. A monitor
// without devices acknowledges nothing, like one that is switched off.
class SimDisplay {
public:
    SimDisplay(int id, std::string stateKey);

    // ADL's logical display index, or the NVAPI output bit.
    int id;
    // Names the monitor in the state file.
    std::string stateKey;
    int pageSize = 8;
    // Writes are acknowledged and dropped, as with the chip's WP pin high.
    bool writeProtected = false;
    // The next this many reads, or writes that carry data, go unacknowledged.
    int failReads = 0;
    int failWrites = 0;
    // Writes carrying data that go through before failWrites begins: a
    // write that breaks off part-way.
    int writesBeforeFailing = 0;
    // Reads that come back with a byte inverted, after readsBeforeGarbling
    // clean ones: a noisy bus. Each garbles another byte, so that no two
    // garbled reads agree.
    int garbleReads = 0;
    int readsBeforeGarbling = 0;
    // Past those, each read and each write carrying data goes unacknowledged
    // with this chance in percent, drawn from faultDraws: a flaky cable or
    // a monitor busy with itself, the same way again for the same seed.
    int faultPercent = 0;
    std::minstd_rand faultDraws;
    // The receive length ADL reports for a read, in place of the true one.
    std::optional<int> receiveLength;
    // E-DDC: a segment pointer at 0x60 chooses which 256 bytes of a longer
    // EDID the device at 0xA0 gives, until the transaction ends.
    bool segmentPointer = false;

    // Appends scenario bytes to what the device at this write address holds
    // (creating the device); false when they would not fit. With a segment
    // pointer, the EDID's bytes past 256 go on into the next segments.
    bool program(std::uint8_t address, std::span<const std::uint8_t> bytes);

    // I2C transactions with 8-bit addresses; false when nothing acknowledges.
    // A write sets the address pointer from its first byte and stores the rest.
    bool write(std::uint8_t address, std::span<const std::uint8_t> bytes);
    bool read(std::uint8_t address, std::span<std::uint8_t> out);
    // A STOP on the bus: the segment pointer falls back to 0.
    void endTransaction();

    std::map<std::uint8_t, Eeprom>& devices();
    const std::map<std::uint8_t, Eeprom>& devices() const;

private:
    // The device behind a write address, in the segment chosen for this
    // transaction; null when nothing acknowledges there.
    Eeprom* device(std::uint8_t address);
    Eeprom& programmedDevice(std::uint8_t address, int segmentNumber);
    // Counts down a countdown of certain refusals, else draws a random one.
    bool refuses(int& countdown);
    bool refusesWrite();
    void garble(std::span<std::uint8_t> out);

    std::map<std::uint8_t, Eeprom> eeproms;
    // The EDID's segments from 1 on; segment 0 is eeproms' device at 0xA0.
    std::map<int, Eeprom> edidSegments;
    std::map<std::uint8_t, int> programmed;
    int segment = 0;
    int garbled = 0;
};
