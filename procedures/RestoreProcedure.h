#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "data/edid/EdidUnitFields.h"
#include "data/files/BackupFile.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/WriteFrontEnd.h"
#include "procedures/WriteProcedure.h"

#include <string>
#include <vector>

// Putting a backup back: the monitor's own bytes go back as they were
// saved, untrimmed and unrepaired, through the write's read, backup and
// verification.
class RestoreProcedure {
public:
    // What stands against writing a backup to a monitor.
    struct Findings {
        // More bytes than one address takes.
        bool tooLong = false;
        // Saved from the other address: an EDID for the DisplayID's, or the
        // other way round.
        bool otherAddress = false;
        bool otherProduct = false;
        // Of the same product, but of another monitor than the one there:
        // the serials both give differ.
        bool otherSerial = false;
        std::wstring backupProductId;
        std::wstring displayProductId;
        EdidUnitFields backupSerial;
        EdidUnitFields displaySerial;
    };

    // What the monitor holds at target, read now. Raises the read's failure.
    static DisplayDataPtr monitorBlock(Oskal::DisplayImpl& display, const BlockTarget& target);
    // The backups for target in folder, those of the monitor's product first.
    static std::vector<BackupFile::Entry> backups(Oskal::DisplayImpl& display, const BlockTarget& target,
                                                  const std::wstring& folder);
    // What the monitor holds at target, read as a write reads it: every
    // byte the reads brought, untrimmed, as a write compares them. Raises
    // the read's failure, and WriteProcedure::readsDisagreeReport when no
    // two reads agree.
    static DisplayDataPtr agreedBlock(Oskal::DisplayImpl& display, const BlockTarget& target);
    // The backups of a monitor holding edid and, unless it is null,
    // displayId, of both kinds together: those of the monitor's products
    // first, newest first within each part.
    static std::vector<BackupFile::Entry> backups(const std::wstring& folder, const DisplayData& edid,
                                                  const DisplayData* displayId);
    // backup, loaded from path, against target of a monitor holding held there.
    static Findings check(const DisplayData& backup, const std::wstring& path, const BlockTarget& target,
                          const DisplayData& held);
    // Why the backup cannot be written at all, as a sentence; empty when
    // it can.
    static std::wstring bar(const Findings& findings);
    // The bar as the refusal of a write.
    static std::wstring refusal(const Findings& findings);
    // The first doubt about writing the backup to target, which the user
    // may override, as a sentence; empty when there is none.
    static std::wstring doubt(const Findings& findings, const BlockTarget& target);
    // Writes backup as it is; the front end is asked only about a transfer
    // fault, since the bytes were the monitor's own.
    static WriteProcedure::Result run(Oskal::DisplayImpl& display, const BlockTarget& target, const DisplayData& backup,
                                      const std::wstring& backupFolder, WriteFrontEnd& frontEnd);

    // What an entry and the refusals say of a backup: "the EDID (A0)".
    static std::wstring addressName(const BlockTarget& target);
    // "EDID" or "DisplayID".
    static std::wstring kindName(BackupFile::Kind kind);
    // The local time a backup's name carries: "2026-12-16 15:30:12".
    static std::wstring timeText(const BackupFile::Entry& entry);
    // The number and the text, as 777001 "OSKMON777"; "none" when it gives
    // neither.
    static std::wstring serialText(const EdidUnitFields& serial);
};
