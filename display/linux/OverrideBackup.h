#pragma once

#include "data/block/DisplayData.h"

#include <string>

// The copy of an override taken before it is replaced or removed: the file
// may be the only copy of an EDID the user made by hand.
class OverrideBackup {
public:
    // Saves overrideData as a new backup file in backupFolder's overrides
    // folder, apart from the monitors' blocks so that restore never offers
    // it for an EEPROM; path is then the file's. False, with nothing saved,
    // when backupFolder is empty or the file cannot be written.
    static bool backUpOverride(const DisplayData& overrideData, const std::wstring& backupFolder, std::wstring& path);
    // The folder in backupFolder that the overrides' backups go to.
    static std::wstring folder(const std::wstring& backupFolder);
};
