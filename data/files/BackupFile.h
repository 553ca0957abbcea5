#pragma once

#include "data/block/DisplayData.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The copy of a monitor's block taken before it is overwritten: a write that
// fails part-way leaves the monitor with neither the old block nor the new
// one, and this file is then the only way back. Raw format, so that loading
// it gives the block unchanged.
class BackupFile {
public:
    // Which EEPROM the block came from; names the file.
    enum class Kind { edid, displayId };

    // Saves block into folder (created when missing) as a new file named
    // after the local time to the second, the kind and the block's product ID,
    // e.g. 20261216-153012-EDID-ABC1234.bin. The product ID part is left out
    // when the block has none. A file of the same name is never replaced: the
    // name gets a suffix (-2, -3, ...) instead. On success path is the file's
    // absolute path; on false nothing was written and path is untouched.
    static bool save(const DisplayData& block, Kind kind, const std::wstring& folder,
                     std::chrono::system_clock::time_point time, std::wstring& path);

    // A backup in a folder, with the product ID its bytes carry (empty
    // when they carry none).
    struct Entry {
        std::wstring path;
        std::wstring productId;
    };
    // The backups of kind in folder, newest first by the time their names
    // carry; those whose product ID is productId come before the others.
    // Files not named as backups are left out; a missing folder has none.
    static std::vector<Entry> list(const std::wstring& folder, Kind kind, const std::wstring& productId);
    // The kind a backup's name carries; nothing for a file not named as one.
    static std::optional<Kind> kindOf(const std::wstring& path);
};
