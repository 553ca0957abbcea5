#pragma once

#include "data/block/DisplayData.h"

#include <string>

// The copy of an override taken before it is replaced or removed: the file
// may be the only copy of an EDID the user made by hand. It goes into a
// folder of its own inside the backup folder, so that restore, which lists
// the EEPROM backups, never offers an override for an EEPROM.
class OverrideBackup {
public:
    // The folder inside backupFolder that the overrides' copies go to; empty
    // when backupFolder is.
    static std::wstring folder(const std::wstring& backupFolder);
    // Saves the override (the EDID the system used with it) as a new file in
    // backupFolder's overrides folder; path names the file. False, with
    // nothing saved, when backupFolder is empty or the file cannot be
    // written: then nothing may change.
    static bool save(const DisplayData& replaced, const std::wstring& backupFolder, std::wstring& path);
};
