#pragma once

#include "support/BusEvent.h"
#include "support/TestEeprom.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

// The far end of a test display's DDC channel: EEPROMs at 0xA0 (EDID) and
// 0xA4 (DisplayID), the transfers to refuse, and a log of everything that
// crossed the bus. Clones of a display share its monitor, as real ones do.
class TestMonitor {
public:
    TestMonitor();

    // By 8-bit write address.
    std::map<std::uint8_t, TestEeprom> devices;
    // Transfers to refuse, by their 0-based number among all writes or all
    // reads; a refused transfer stores nothing.
    std::set<int> refusedWrites;
    std::set<int> refusedReads;
    // Reads, by the same numbers, that a noisy bus garbles: read n brings
    // byte n (modulo the length) inverted, so no two garbled reads agree.
    std::set<int> garbledReads;
    std::vector<BusEvent> log;
    // When set, sees each event as it is logged, while the transfer's caller
    // is still inside it.
    std::function<void(const BusEvent&)> onEvent;

    TestEeprom& eeprom(std::uint8_t address);

    bool write(const std::vector<std::uint8_t>& packet);
    bool read(std::uint8_t address, std::vector<std::uint8_t>& out, int length);
    void wait(std::chrono::milliseconds duration);

private:
    void record(BusEvent event);

    int writes = 0;
    int reads = 0;
};
