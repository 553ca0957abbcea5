#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli repair: the repairs the window offers after loading a file, in
// its order, as if each chosen one were answered Yes.
class RepairCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
