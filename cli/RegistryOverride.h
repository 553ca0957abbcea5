#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli override on Windows: the EDID_OVERRIDE values of the monitor's
// device key, which the monitor driver reads in place of the EEPROM's
// blocks when it starts, and a monitor INF that writes the same values.
class RegistryOverride {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
