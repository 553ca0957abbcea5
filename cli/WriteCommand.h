#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "cli/WriteConsent.h"
#include "procedures/WriteProcedure.h"

#include <string>

// oskal-cli write: the window's Write EDID or Write DisplayID for a file's
// data, with the same read, comparison, backup and verification; doubtful
// data are refused unless --force, since no one is there to be asked.
class WriteCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
    // Says that a file of another product is not written without --force.
    static void refuseOtherProduct(const std::wstring& fileProductId, const std::wstring& displayProductId,
                                   Output& output);
    // The write's outcome on the two streams and as the exit code; a backup
    // that failed names what stands in the way in backupFolder.
    static ExitCode report(const WriteProcedure::Result& result, const WriteConsent& consent,
                           const std::wstring& backupFolder, Output& output);
};
