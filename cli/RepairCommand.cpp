/*
 * Loads a file and refuses it when TransferFault finds a fault or when it is neither an EDID nor a
 * DisplayID. Otherwise it runs that format's repair steps on the structure. A needed step is
 * applied when --only is absent or names it, and otherwise reported as left. The bytes behind the
 * structure are taken off before the repairs, put back after them, and the result is saved through
 * DataFiles.
 */
#include "cli/RepairCommand.h"

#include "cli/DataFiles.h"
#include "data/block/DisplayData.h"
#include "data/block/RepairStep.h"
#include "data/block/TransferFault.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool chosen(const CommandLine& line, const RepairStep& step)
{
    // Without --only every step is chosen; with it, only the steps whose names it lists are
    // chosen.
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
            // Each step is checked against data as earlier steps left it.
            step.apply(data);
            output.line(step.report());
            continue;
        }
        output.line(std::wstring(step.problem) + L" Left as it is.");
        if (step.endsWhenDeclined) {
            // A declined step marked endsWhenDeclined skips the later steps, and then no "Nothing
            // to repair." line follows.
            return;
        }
    }
    // This line appears only when no step at all found a need.
    if (!anyNeeded) {
        output.line(L"Nothing to repair.");
    }
}

} // namespace

ExitCode RepairCommand::run(const CommandLine& line, Output& output)
{
    const std::wstring& input = line.files.front();
    DisplayData data;
    if (!DataFiles::loadWhole(input, data, output)) {
        return ExitCode::failure;
    }
    if (const TransferFault* fault = TransferFault::find(data)) {
        output.error(input + L": " + fault->finding());
        return ExitCode::failure;
    }
    if (!data.isEdid() && !data.isDisplayId()) {
        output.error(input + L": Data is not a valid EDID or DisplayID.");
        return ExitCode::failure;
    }
    // The repairs judge the structure alone; what the file holds behind it
    // goes back behind the repaired structure, since every format carries it.
    const std::vector<std::uint8_t> tail = data.takeTail();
    repair(data, data.isEdid() ? RepairStep::edidSteps() : RepairStep::displayIdSteps(), line, output);
    // The tail goes back after the repaired structure, whatever size the repairs left it.
    data.bytes.insert(data.bytes.end(), tail.begin(), tail.end());
    return DataFiles::save(data, line, output) ? ExitCode::success : ExitCode::failure;
}
