#include "cli/ConvertCommand.h"

#include "cli/DataFileFormat.h"

ExitCode ConvertCommand::run(const CommandLine& line, Output& output)
{
    const std::wstring& input = line.files.front();
    const std::wstring& target = *line.output;
    DisplayData data;
    if (!DataFileFormat::load(input, data, output)) {
        return ExitCode::failure;
    }
    if (!DataFileFormat::save(data, *line.outputFormat, target)) {
        output.error(target + L": Failed to save file.");
        return ExitCode::failure;
    }
    return ExitCode::success;
}
