/*
 * Runs the tool's entry point in this process, collecting its output in strings, and returns the
 * exit code with both texts.
 */
#include "CliRun.h"

#include "cli/CliProgram.h"
#include "cli/Output.h"

#include <sstream>

CliRun CliRun::run(const std::vector<std::wstring>& words)
{
    std::ostringstream out;
    std::ostringstream err;
    Output output(out, err);
    const ExitCode code = CliProgram::run(words, output);
    return {code, out.str(), err.str()};
}
