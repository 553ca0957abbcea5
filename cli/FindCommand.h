#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

// oskal-cli find: the factory EDIDs of a monitor's model in a collection,
// grouped, for a monitor that lost its own; with --pick, one of them with
// the monitor's serial number put in.
class FindCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
};
