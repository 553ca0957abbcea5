#include "cli/RestoreCommand.h"

#include "cli/ChosenDisplay.h"
#include "cli/DataFiles.h"
#include "cli/Platform.h"
#include "cli/WriteCommand.h"
#include "cli/WriteConsent.h"
#include "data/block/DisplayData.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/RestoreProcedure.h"

#include <string>

namespace {

const wchar_t* addressName(const BlockTarget& target)
{
    return &target == &BlockTarget::displayId ? L"the DisplayID (A4)" : L"the EDID (A0)";
}

const BlockTarget& otherTarget(const BlockTarget& target)
{
    return &target == &BlockTarget::displayId ? BlockTarget::edid : BlockTarget::displayId;
}

ExitCode listBackups(Oskal::DisplayImpl& display, const BlockTarget& target, Output& output)
{
    const std::wstring folder = Platform::backupFolder();
    const auto entries = RestoreProcedure::backups(display, target, folder);
    if (entries.empty()) {
        output.line(L"No backups of " + std::wstring(addressName(target)) + L" in " + folder + L".");
    }
    for (const BackupFile::Entry& entry : entries) {
        output.line(entry.path + L"  " + (entry.productId.empty() ? L"none" : entry.productId));
    }
    return ExitCode::success;
}

// What a write would refuse is refused here too; a backup from the other
// address or of another product goes only with --force.
bool accepts(const RestoreProcedure::Findings& findings, const BlockTarget& target, const CommandLine& line,
             Output& output)
{
    if (findings.tooLong) {
        output.error(L"The backup holds more than 256 bytes, more than one address takes. Nothing was written.");
        return false;
    }
    if (line.force) {
        return true;
    }
    if (findings.otherAddress) {
        WriteConsent::refuse(L"The backup is of " + std::wstring(addressName(otherTarget(target))) + L", not of "
                                 + addressName(target) + L".\n",
                             output);
        return false;
    }
    if (findings.otherProduct) {
        WriteCommand::refuseOtherProduct(findings.backupProductId, findings.displayProductId, output);
        return false;
    }
    return true;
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
    const BlockTarget& target = line.displayId ? BlockTarget::displayId : BlockTarget::edid;
    if (line.files.empty()) {
        return listBackups(display, target, output);
    }
    const auto held = RestoreProcedure::monitorBlock(display, target);
    if (!accepts(RestoreProcedure::check(backup, line.files.front(), target, *held), target, line, output)) {
        return ExitCode::failure;
    }
    WriteConsent consent(line, display.vendor(), target.address, backup, output);
    const std::wstring backupFolder = Platform::backupFolder();
    return WriteCommand::report(RestoreProcedure::run(display, target, backup, backupFolder, consent), consent,
                                backupFolder, output);
}
