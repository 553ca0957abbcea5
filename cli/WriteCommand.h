#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli write: the window's Write EDID or Write DisplayID for a file's
// data, with the same read, comparison, backup and verification; doubtful
// data are refused unless --force, since no one is there to be asked.
class WriteCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
