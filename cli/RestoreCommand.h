#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli restore: without a file, the display's backups, newest first
// and those of its product first; with one, its bytes written back exactly
// as they were saved, through write's read, backup and verification.
class RestoreCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
