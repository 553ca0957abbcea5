/*
 * Runs edit. It loads the whole input file and hands every change to EditProcedure in one call. It
 * then prints each reported step under its option and, on a refusal, says why in terms of the
 * failing option. The result is saved only when every change succeeded and --dry-run is absent.
 */
#include "cli/EditCommand.h"

#include "cli/DataFiles.h"
#include "procedures/EditProcedure.h"

#include <string>
#include <vector>

namespace {

void report(const CommandLine::Edit& edit, const EditProcedure::StepReport& step, Output& output)
{
    // The heading is the option as typed, plus its value when there is one, e.g. "--serial 42"; an
    // option without a value stands alone.
    output.line(edit.option + (edit.value.empty() ? L"" : L" " + edit.value));
    for (const std::wstring& line : EditProcedure::stepLines(step)) {
        output.line(L"  " + line);
    }
}

// Why nothing was written, in the words of the request that failed.
void refusal(const std::wstring& input, const CommandLine::Edit& edit, const EditProcedure::Outcome& outcome,
             Output& output)
{
    switch (outcome.result) {
    case EditProcedure::Result::notEdid:
        output.error(input + L": Data is not a valid EDID.");
        return;
    case EditProcedure::Result::damagedHeader:
        output.error(input + L": EDID header is corrupted. Run oskal-cli repair on the file first. Nothing written.");
        return;
    case EditProcedure::Result::badValue:
        output.error(edit.option + L": " + outcome.problem);
        return;
    case EditProcedure::Result::refused:
        output.error(edit.option + L": " + outcome.problem + L" Nothing written.");
        return;
    case EditProcedure::Result::modesLeftOut:
        output.error(edit.option + L": " + EditProcedure::modesLeftOutText(outcome.modesLeftOut)
                     + L" Use --force to write it anyway. Nothing written.");
        return;
    // run() calls refusal only for results other than done; this case keeps the switch complete.
    case EditProcedure::Result::done:
        return;
    }
}

} // namespace

ExitCode EditCommand::run(const CommandLine& line, Output& output)
{
    const std::wstring& input = line.files.front();
    DisplayData data;
    if (!DataFiles::loadWhole(input, data, output)) {
        return ExitCode::failure;
    }
    std::vector<EditProcedure::Request> requests;
    for (const CommandLine::Edit& edit : line.edits) {
        requests.push_back({edit.option, edit.value});
    }
    const EditProcedure::Outcome outcome = EditProcedure::run(data, requests, line.force);
    // Steps are paired with line.edits by position, because the requests were built in that same
    // order.
    for (std::size_t i = 0; i < outcome.steps.size(); ++i) {
        report(line.edits[i], outcome.steps[i], output);
    }
    if (outcome.result != EditProcedure::Result::done) {
        // outcome.failed indexes the edit that stopped the run, so the message names that option.
        refusal(input, line.edits[outcome.failed], outcome, output);
        return ExitCode::failure;
    }
    if (line.dryRun) {
        output.line(L"Dry run: nothing written.");
        return ExitCode::success;
    }
    return DataFiles::save(outcome.data, line, output) ? ExitCode::success : ExitCode::failure;
}
