#pragma once

#include "data/block/DisplayData.h"

#include <string>

// Bytes that a display adapter returned in place of the EEPROM's: they are
// not damaged data but no data at all, and repairing them and writing them
// back would leave the monitor without its identification.
class TransferFault {
public:
    // How info names the pattern.
    const wchar_t* name;
    // The read's verdict, in place of the repair questions.
    const wchar_t* verdict;

    // "Data are a transfer fault: EDID header repeated."
    std::wstring finding() const;

    // The fault data show, or null when they show none.
    static const TransferFault* find(const DisplayData& data);

    // Some adapters answer every offset with the EDID header, so that
    // 00 FF FF FF FF FF FF 00 repeats through at least a whole 128-byte
    // block. No EDID block is made so: sixteen headers sum to A0, not to 0.
    static const TransferFault headerRepeated;
};
