#pragma once

#include "data/block/DisplayData.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/WriteFrontEnd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Write EDID and Write DisplayID, as both front ends run them: read the
// monitor, stop when it already holds the data, ask, keep a backup of what
// it holds, write and verify.
class WriteProcedure {
public:
    enum class Outcome {
        written,
        alreadyMatches,
        // Two reads never brought the same bytes: nothing was saved or sent.
        readsDisagree,
        declined,
        // The backup could not be saved, so nothing was sent.
        noBackup,
        // The monitor holds what it held: it took no packet's data, or a
        // read after the failure shows its old bytes.
        failedUnchanged,
        // Packets went out: the monitor may hold neither block, and only
        // the backup has the old one.
        failedPossiblyChanged,
    };

    struct Result {
        Outcome outcome;
        // Set from noBackup on: the file that keeps the monitor's bytes.
        std::wstring backupPath;
        // What went wrong for the two failed outcomes.
        std::wstring failure;
    };

    static constexpr wchar_t readsDisagreeReport[] =
        L"The display's data could not be read the same way twice. Nothing was written.";

    // Writes data into the EEPROM of target, saving every byte the write can
    // change into backupFolder first (no folder: noBackup): the monitor's
    // bytes from offset 0 to the end of its declared block or of data,
    // whichever is longer. Raises the read's failure when the monitor does
    // not answer a read before the write.
    static Result run(Oskal::DisplayImpl& display, const BlockTarget& target, const DisplayData& data,
                      const std::wstring& backupFolder, WriteFrontEnd& frontEnd);

    // What the monitor holds at target, as a write takes it: two reads that
    // agree, or a third that settles a first disagreement; nothing when no
    // two of them agree. Raises the read's failure.
    static std::optional<std::vector<std::uint8_t>> agreedRead(Oskal::DisplayImpl& display, const BlockTarget& target);

    // The outcome in the program's words; empty for declined. A failure
    // that may have changed the monitor names the backup on a second line.
    static std::wstring report(const Result& result);
    // The line that names the backup.
    static std::wstring backupLine(const std::wstring& backupPath);
};
