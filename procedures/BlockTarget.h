#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "data/block/RepairStep.h"
#include "data/files/BackupFile.h"
#include "display/DisplayImpl.h"

#include <cstdint>
#include <string>
#include <vector>

// One of a monitor's two EEPROMs, with what the commands that read or write
// it need to know of it.
struct BlockTarget {
    std::uint8_t address;
    // The display's cached copy of this EEPROM's block.
    DisplayDataPtr Oskal::DisplayImpl::*cache;
    BackupFile::Kind backupKind;
    // The doubt about data to be written here; empty when there is none.
    std::wstring (*writeWarning)(const DisplayData& data);
    // The repairs that data read from here are offered; null when the data
    // are not taken for what this EEPROM should hold, and then rejection
    // says so.
    const std::vector<RepairStep>* (*repairsAfterRead)(const DisplayData& data);
    const wchar_t* rejection;

    static const BlockTarget edid;
    static const BlockTarget displayId;
};
