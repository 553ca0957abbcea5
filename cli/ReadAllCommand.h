#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli read --all (Linux): the whole EDID, past 256 bytes through the
// E-DDC segment pointer, as raw bytes to a file or as the hex dump.
class ReadAllCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
