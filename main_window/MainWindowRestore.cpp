/*
 * Restores the selected monitor from a backup. The blocks the monitor currently agrees on are
 * read, matching backups are listed in a dialog, and the chosen one is written back, loaded into
 * the window, or used to look for a factory EDID. Before a write, the backup is checked against
 * the monitor's block: a refusal stops it, and a doubt is asked about.
 */
#include "main_window/MainWindow.h"

#include "main_window/RestoreDialog.h"
#include "procedures/BlockTarget.h"
#include "procedures/LoadProcedure.h"
#include "procedures/ReadProcedure.h"
#include "procedures/RestoreProcedure.h"
#include "ui/QuestionBox.h"
#include "winsupport/ShellFunctions.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr wchar_t restoreCaption[] = L"Restore";
// Positions of the two button labels in restoreBackup's question; any answer but writeVerb
// cancels.
constexpr std::size_t writeVerb = 0;
constexpr std::size_t cancelVerb = 1;

// ShellExecuteW's result above 32 means the shell started the folder's
// window.
constexpr INT_PTR shellExecuteSucceeded = 32;

}

bool MainWindow::openInExplorer(const std::wstring& folder)
{
    // No backup may have been made yet; the folder a write would make is
    // shown empty rather than refused.
    std::error_code ignored;
    // Errors land in ignored: if the folder cannot be made, the shell's return value still reports
    // the failure.
    std::filesystem::create_directories(folder, ignored);
    const HINSTANCE started =
        ShellFunctions::get().shellExecute(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Results of 32 or below are the shell's error codes and give false.
    return reinterpret_cast<INT_PTR>(started) > shellExecuteSucceeded;
}

void MainWindow::announce(UI::Dialog& dialog)
{
    // The callback is optional; with none set, the dialog simply runs.
    if (dialogShowing) {
        dialogShowing(dialog);
    }
}

void MainWindow::onRestore()
{
    runCommand(restoreCaption, [this] {
        // The EDID read raises on any failure. Only the DisplayID read may fail with a tolerated
        // error, which leaves displayId empty.
        RestoreDialog::Held held{RestoreProcedure::agreedBlock(*selectedDisplay, BlockTarget::edid), {}};
        try {
            held.displayId = RestoreProcedure::agreedBlock(*selectedDisplay, BlockTarget::displayId);
        } catch (const wchar_t* failure) {
            // A monitor without a DisplayID does not answer at its address:
            // it has no DisplayID to put back, so none of its backups is
            // offered. Any other failure ends the command.
            if (std::wstring(failure) != ReadProcedure::failedToCommunicate) {
                throw;
            }
        }
        // A null DisplayID pointer is passed when the monitor has none.
        const auto entries = RestoreProcedure::backups(locatedBackupFolder(), *held.edid, held.displayId.get());
        RestoreDialog dialog(*this, entries, held, locatedBackupFolder(), openFolder);
        announce(dialog);
        const int answer = dialog.run();
        const BackupFile::Entry* chosen = dialog.chosen();
        // A write or a load needs a chosen entry; the factory answer needs none.
        if (answer == RestoreDialog::writeAnswer && chosen) {
            restoreBackup(*chosen, *dialog.chosenBlock);
        } else if (answer == RestoreDialog::loadAnswer && chosen) {
            acceptLoadedData(LoadProcedure::load(chosen->path), restoreCaption);
        } else if (answer == RestoreDialog::factoryAnswer) {
            findFactoryEdid(*held.edid);
        }
    });
}

void MainWindow::restoreBackup(const BackupFile::Entry& entry, const DisplayData& backup)
{
    // Any kind other than displayId is treated as an EDID backup.
    const BlockTarget& target = entry.kind == BackupFile::Kind::displayId ? BlockTarget::displayId : BlockTarget::edid;
    const auto held = RestoreProcedure::monitorBlock(*selectedDisplay, target);
    const RestoreProcedure::Findings findings = RestoreProcedure::check(backup, entry.path, target, *held);
    if (const std::wstring refusal = RestoreProcedure::refusal(findings); !refusal.empty()) {
        showMessage(refusal, restoreCaption, MB_ICONERROR);
        return;
    }
    if (const std::wstring doubt = RestoreProcedure::doubt(findings, target); !doubt.empty()) {
        UI::QuestionBox question(*this, restoreCaption, doubt, {L"&Write to monitor", L"Cancel"}, cancelVerb);
        announce(question);
        // Any answer other than the write button's index ends the restore without writing.
        if (question.ask() != writeVerb) {
            return;
        }
    }
    const WriteProcedure::Result write = restoreSelectedDisplay(target, backup, restoreCaption);
    if (write.outcome == WriteProcedure::Outcome::written) {
        // The window's data become a copy of the backup only after a write that succeeded.
        // Declined or failed writes leave them as they were.
        takeOver(DisplayDataPtr(std::make_unique<DisplayData>(backup)));
        // Compared by address, since BlockTarget::edid is a single object; only the EDID carries
        // the name the selector shows.
        if (&target == &BlockTarget::edid) {
            updateSelectedEntry();
        }
    }
    // Every outcome goes to reportWrite, which stays silent only for a declined write.
    reportWrite(write, restoreCaption);
}
