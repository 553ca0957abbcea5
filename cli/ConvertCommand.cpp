/*
 * Loads the whole input file and saves it to -o; a failure in either step gives failure.
 */
#include "cli/ConvertCommand.h"

#include "cli/DataFiles.h"

ExitCode ConvertCommand::run(const CommandLine& line, Output& output)
{
    DisplayData data;
    if (!DataFiles::loadWhole(line.files.front(), data, output) || !DataFiles::save(data, line, output)) {
        return ExitCode::failure;
    }
    return ExitCode::success;
}
