#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli override on Linux: an EDID firmware file for the kernel's boot
// command line, and debugfs's edid_override to try an EDID now.
class KernelOverride {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
