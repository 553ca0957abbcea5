/*
 * Runs the command line's write from start to end: load the file's block, find the chosen display,
 * check that the file suits it, then let WriteProcedure do the write with a WriteConsent answering
 * its questions. run stops with failure at the first step that fails, and report turns the
 * procedure's Result into messages and an exit code. Afterwards report also consults the consent,
 * to tell a refusal of the data from a dry run. Only a written EDID, not a DisplayID, is followed
 * by the note about the kernel's copy.
 */
#include "cli/WriteCommand.h"

#include "cli/ChosenDisplay.h"
#include "cli/DataFiles.h"
#include "cli/Platform.h"
#include "cli/WriteConsent.h"
#include "data/block/DisplayData.h"
#include "data/block/TransferFault.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/LoadProcedure.h"
#include "procedures/WriteProcedure.h"

#include <string>

namespace {

using Outcome = WriteProcedure::Outcome;

// The window asks before it takes another product's file; with no one to
// ask, the command line refuses it unless --force.
bool acceptsFile(const DisplayData& data, const Oskal::DisplayImpl& display, const CommandLine& line, Output& output)
{
    const LoadProcedure::Findings findings = LoadProcedure::check(data, *display.edid);
    // A cut file is only reported here; it does not stop the write by itself.
    if (findings.cut) {
        output.error(LoadProcedure::cutReport(data));
    }
    // The product ID of made-up bytes means nothing; the write names the fault.
    if (findings.otherProduct && !line.force && !TransferFault::find(data)) {
        WriteCommand::refuseOtherProduct(findings.fileProductId, findings.displayProductId, output);
        return false;
    }
    return true;
}

// A new EDID that seems not to have taken is the usual reason to write it again.
void tellKernelCopy(const Displays& displays, std::size_t index, Output& output)
{
    const std::wstring note = displays.copyAfterWrite(index);
    if (!note.empty()) {
        output.line(note);
    }
}

} // namespace

void WriteCommand::refuseOtherProduct(const std::wstring& fileProductId, const std::wstring& displayProductId,
                                      Output& output)
{
    WriteConsent::refuse(LoadProcedure::otherProductReport(fileProductId, displayProductId) + L"\n", output);
}

ExitCode WriteCommand::report(const WriteProcedure::Result& result, const WriteConsent& consent,
                              const std::wstring& backupFolder, Output& output)
{
    switch (result.outcome) {
    case Outcome::written:
    case Outcome::alreadyMatches:
        output.line(WriteProcedure::report(result));
        return ExitCode::success;
    case Outcome::declined:
        // A dry run also declines, through confirm returning false, but it leaves refused unset
        // and so exits with success.
        return consent.refused ? ExitCode::failure : ExitCode::success;
    case Outcome::readsDisagree:
        output.error(WriteProcedure::report(result));
        return ExitCode::failure;
    case Outcome::noBackup:
        output.error(WriteProcedure::report(result));
        // An empty text means no cause in the folder could be named, and nothing more is printed.
        if (const std::wstring why = Platform::backupFolderProblem(backupFolder); !why.empty()) {
            output.error(why);
        }
        return ExitCode::failure;
    case Outcome::failedUnchanged:
    case Outcome::failedPossiblyChanged:
        output.error(WriteProcedure::report(result));
        return ExitCode::writeFailed;
    }
    // Reached only by an outcome value outside the listed cases.
    return ExitCode::failure;
}

ExitCode WriteCommand::run(const CommandLine& line, Output& output)
{
    DisplayData data;
    // Only the first file named on the command line is written.
    if (!DataFiles::load(line.files.front(), data, output)) {
        return ExitCode::failure;
    }
    ChosenDisplay chosen;
    if (!chosen.find(line, output)) {
        return ExitCode::failure;
    }
    Oskal::DisplayImpl& display = chosen.display();
    if (!acceptsFile(data, display, line, output)) {
        return ExitCode::failure;
    }
    // A set displayId field aims the write at the DisplayID block; otherwise the EDID is written.
    const BlockTarget& target = line.displayId ? BlockTarget::displayId : BlockTarget::edid;
    WriteConsent consent(line, display.vendor(), target.address, data, output);
    const std::wstring backupFolder = Platform::backupFolder();
    const WriteProcedure::Result result = WriteProcedure::run(display, target, data, backupFolder, consent);
    const ExitCode code = report(result, consent, backupFolder, output);
    if (result.outcome == Outcome::written && !line.displayId) {
        tellKernelCopy(chosen.displays(), chosen.index(), output);
    }
    return code;
}
