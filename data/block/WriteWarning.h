#pragma once

#include "data/block/DisplayData.h"

#include <string>

// The doubt about data that are about to be written into a monitor, as the
// first line of the window's question (it ends in a line break); empty when
// there is none.
class WriteWarning {
public:
    // For the EDID address: any doubtful EDID or DisplayID, or other data.
    static std::wstring forEdid(const DisplayData& data);
    // For the DisplayID address: anything but a sound DisplayID.
    static std::wstring forDisplayId(const DisplayData& data);
    // For a monitor's own bytes put back from a backup at either address:
    // only a transfer fault, which never was the monitor's data.
    static std::wstring forRestore(const DisplayData& data);
};
