#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/EdidUnitFields.h"

#include <chrono>
#include <cstdint>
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

    // A backup in a folder, with what tells it from the others: two
    // identical monitors' backups differ only in their serials.
    struct Entry {
        std::wstring path;
        // The local time its name carries, to the second.
        std::chrono::local_seconds time{};
        Kind kind = Kind::edid;
        // Bytes in the file.
        std::uintmax_t size = 0;
        // serialOf() its bytes.
        EdidUnitFields serial;
        // The product ID its bytes carry; empty when they carry none.
        std::wstring productId;
        // Its product ID is not the one the listing was asked for.
        bool otherProduct = false;
    };
    // The backups of kind in folder itself (never of a folder inside it),
    // newest first by the time their names carry; those whose product ID is
    // productId come before the others. Files not named as backups are left
    // out; a missing folder has none.
    static std::vector<Entry> list(const std::wstring& folder, Kind kind, const std::wstring& productId);
    // The serial an EDID gives, each part only where it can be trusted and
    // says something: a number of 0 and an empty text give none. Nothing
    // for a block that is no EDID.
    static EdidUnitFields serialOf(const DisplayData& block);
    // Both give a part of their serial, and it differs: the blocks are of
    // two monitors.
    static bool otherSerial(const EdidUnitFields& a, const EdidUnitFields& b);
    // The kind a backup's name carries; nothing for a file not named as one.
    static std::optional<Kind> kindOf(const std::wstring& path);
};
