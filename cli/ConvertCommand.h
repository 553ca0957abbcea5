#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli convert: a data file in another of the three formats.
class ConvertCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
