#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli edit: an EDID with the changes given, in their order, each
// reported field by field in info's words.
class EditCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
