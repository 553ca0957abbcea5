/*
 * Loads the backup file first, when one is given, so a bad file fails before any display is
 * searched. Without a file it lists the chosen display's backups for the EDID or DisplayID
 * address. With a file it checks the backup against the monitor's current block and either refuses
 * it or asks for --force. An accepted backup is written through RestoreProcedure under a
 * WriteConsent, and WriteCommand::report turns the outcome into lines.
 */
#include "cli/RestoreCommand.h"

#include "cli/ChosenDisplay.h"
#include "cli/DataFiles.h"
#include "cli/Platform.h"
#include "cli/WriteCommand.h"
#include "cli/WriteConsent.h"
#include "data/block/DisplayData.h"
#include "data/block/PrintableText.h"
#include "data/files/BackupFile.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/RestoreProcedure.h"

#include <string>

namespace {

// One backup a line, what tells it from the others first and its path
// last, separated by tabs as list's columns are.
std::wstring entryLine(const BackupFile::Entry& entry)
{
    // An empty product ID reads "none", and the serial is shown through PrintableText::printable.
    return RestoreProcedure::timeText(entry) + L"\t" + RestoreProcedure::kindName(entry.kind) + L"\t"
        + std::to_wstring(entry.size) + L" bytes\tserial "
        + PrintableText::printable(RestoreProcedure::serialText(entry.serial)) + L"\t"
        + (entry.productId.empty() ? L"none" : entry.productId) + L"\t" + entry.path;
}

ExitCode listBackups(Oskal::DisplayImpl& display, const BlockTarget& target, Output& output)
{
    const std::wstring folder = Platform::backupFolder();
    const auto entries = RestoreProcedure::backups(display, target, folder);
    // An empty list still succeeds, with one line naming the address and the folder.
    if (entries.empty()) {
        output.line(L"No backups of " + RestoreProcedure::addressName(target) + L" in " + folder + L".");
    }
    for (const BackupFile::Entry& entry : entries) {
        output.line(entryLine(entry));
    }
    return ExitCode::success;
}

// What a write would refuse is refused here too; a backup from the other
// address, of another product or of another monitor goes only with --force.
bool accepts(const RestoreProcedure::Findings& findings, const BlockTarget& target, const CommandLine& line,
             Output& output)
{
    // A refusal cannot be overruled, while a doubt passes with --force.
    if (const std::wstring refusal = RestoreProcedure::refusal(findings); !refusal.empty()) {
        output.error(refusal);
        return false;
    }
    const std::wstring doubt = RestoreProcedure::doubt(findings, target);
    if (line.force || doubt.empty()) {
        return true;
    }
    WriteConsent::refuse(doubt + L"\n", output);
    return false;
}

} // namespace

ExitCode RestoreCommand::run(const CommandLine& line, Output& output)
{
    DisplayData backup;
    if (!line.files.empty() && !DataFiles::loadWhole(line.files.front(), backup, output)) {
        return ExitCode::failure;
    }
    ChosenDisplay chosen;
    if (!chosen.find(line, output)) {
        return ExitCode::failure;
    }
    Oskal::DisplayImpl& display = chosen.display();
    // --displayId chooses both the address that is listed and the address that is written.
    const BlockTarget& target = line.displayId ? BlockTarget::displayId : BlockTarget::edid;
    if (line.files.empty()) {
        return listBackups(display, target, output);
    }
    // held is the monitor's current block at the target address, which the check compares the
    // backup with.
    const auto held = RestoreProcedure::monitorBlock(display, target);
    if (!accepts(RestoreProcedure::check(backup, line.files.front(), target, *held), target, line, output)) {
        return ExitCode::failure;
    }
    WriteConsent consent(line, display.vendor(), target.address, backup, output);
    // The folder is looked up once and given to both the restore and its report.
    const std::wstring backupFolder = Platform::backupFolder();
    return WriteCommand::report(RestoreProcedure::run(display, target, backup, backupFolder, consent), consent,
                                backupFolder, output);
}
