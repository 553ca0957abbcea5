#pragma once

#include "data/block/DisplayData.h"

#include <string>

// A monitor INF in the form Microsoft documents for overriding a monitor's
// EDID: installed for the hardware ID MONITOR\<product ID>, it writes one
// EDID_OVERRIDE value per 128-byte block into the monitor's device key,
// which is what the monitor driver reads in place of the EEPROM's blocks.
class OverrideInf {
public:
    // The bytes per AddReg line before it continues on the next one.
    static constexpr std::size_t bytesPerLine = 16;

    // The INF's text with CR LF line ends, for a file of that name; the date
    // is DriverVer's (MM/DD/YYYY). edid's size is a whole number of blocks.
    static std::string text(const DisplayData& edid, const std::string& productId, const std::string& fileName,
                            const std::string& date);
};
