#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli list: the displays in the system's order, one line each.
class ListCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
