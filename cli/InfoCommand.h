#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli info: what the data library makes of each file.
class InfoCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
