#pragma once

#include "data/DisplayData.h"

#include <chrono>
#include <string>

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
};
