#pragma once

#include "cli/ExitCode.h"
#include "cli/Output.h"

#include <string>
#include <vector>

// The command line tool without its entry point, so that tests can run it
// in-process: the words after the program's name in, the exit code out.
class CliProgram {
public:
    static ExitCode run(const std::vector<std::wstring>& words, Output& output);
};
