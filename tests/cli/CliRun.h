#pragma once

#include "cli/ExitCode.h"

#include <string>
#include <vector>

// One run of the command line tool in this process, with what it wrote.
struct CliRun {
    ExitCode exitCode;
    std::string out;
    std::string err;

    static CliRun run(const std::vector<std::wstring>& words);
};
