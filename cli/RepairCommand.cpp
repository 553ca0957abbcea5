#include "cli/RepairCommand.h"

#include "cli/DataFiles.h"
#include "data/DisplayData.h"
#include "data/RepairStep.h"

#include <algorithm>

namespace {

bool chosen(const CommandLine& line, const RepairStep& step)
{
    return !line.only || std::find(line.only->begin(), line.only->end(), step.name) != line.only->end();
}

// Runs the steps as the window's prompts do; reports each that applied.
void repair(DisplayData& data, const std::vector<RepairStep>& steps, const CommandLine& line, Output& output)
{
    bool anyNeeded = false;
    for (const RepairStep& step : steps) {
        if (!step.needed(data)) {
            continue;
        }
        anyNeeded = true;
        if (chosen(line, step)) {
            step.apply(data);
            output.line(step.report());
            continue;
        }
        output.line(std::wstring(step.problem) + L" Left as it is.");
        if (step.endsWhenDeclined) {
            return;
        }
    }
    if (!anyNeeded) {
        output.line(L"Nothing to repair.");
    }
}

} // namespace

ExitCode RepairCommand::run(const CommandLine& line, Output& output)
{
    const std::wstring& input = line.files.front();
    DisplayData data;
    if (!DataFiles::load(input, data, output)) {
        return ExitCode::failure;
    }
    if (!data.isEdid() && !data.isDisplayId()) {
        output.error(input + L": Data is not a valid EDID or DisplayID.");
        return ExitCode::failure;
    }
    repair(data, data.isEdid() ? RepairStep::edidSteps() : RepairStep::displayIdSteps(), line, output);
    return DataFiles::save(data, line, output) ? ExitCode::success : ExitCode::failure;
}
