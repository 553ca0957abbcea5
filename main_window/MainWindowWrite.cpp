/*
 * Writes the window's data, or a backup being restored, to the selected monitor, and reports the
 * outcome. WriteDialogue is the front end both procedures call back into: it asks the confirmation
 * in this window's box and shows the wait cursor once writing starts. Each command's caption flows
 * through the dialogue into every box, and a successful EDID write refreshes the selector entry.
 */
#include "main_window/MainWindow.h"

#include "procedures/BlockTarget.h"
#include "procedures/RestoreProcedure.h"
#include "procedures/WriteProcedure.h"

namespace {

constexpr wchar_t writeEdidCaption[] = L"Write EDID";
constexpr wchar_t writeDisplayIdCaption[] = L"Write DisplayID";

// The system's wait cursor, until the pointer's next cursor update: the
// window answers nothing while the transfers run.
void showWaitCursor()
{
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

} // namespace

// The write's question is a box of this window; once it is answered Yes
// and the backup is kept, the wait cursor comes up.
class MainWindow::WriteDialogue : public WriteFrontEnd {
public:
    WriteDialogue(MainWindow& owner, const wchar_t* commandCaption)
        : window(owner)
        , caption(commandCaption)
    {
    }

    bool confirm(const std::wstring& warning, const DisplayData&) override
    {
        // An empty warning gets no icon. Any warning is put before the question exactly as given,
        // with nothing added between them.
        const UINT icon = warning.empty() ? 0 : MB_ICONWARNING;
        return window.showMessage(warning + L"Are you sure you want to write the data to the display?", caption,
                                  MB_YESNO | icon)
            == IDYES;
    }

    // The status text is ignored; only the cursor changes.
    void writeStarting(const std::wstring&) override
    {
        showWaitCursor();
    }

private:
    MainWindow& window;
    // Points at the calling command's caption constant, which outlives the dialogue.
    const wchar_t* caption;
};

void MainWindow::onWriteEdid()
{
    runCommand(writeEdidCaption, [this] {
        const WriteProcedure::Result write = writeSelectedDisplay(BlockTarget::edid, writeEdidCaption);
        // The EDID carries the name that the selector shows.
        if (write.outcome == WriteProcedure::Outcome::written) {
            updateSelectedEntry();
        }
        reportWrite(write, writeEdidCaption);
    });
}

void MainWindow::onWriteDisplayId()
{
    runCommand(writeDisplayIdCaption, [this] {
        reportWrite(writeSelectedDisplay(BlockTarget::displayId, writeDisplayIdCaption), writeDisplayIdCaption);
    });
}

// A fresh dialogue per write binds the caption of the command that asked for it.
WriteProcedure::Result MainWindow::writeSelectedDisplay(const BlockTarget& target, const wchar_t* caption)
{
    WriteDialogue dialogue(*this, caption);
    return WriteProcedure::run(*selectedDisplay, target, *data, locatedBackupFolder(), dialogue);
}

WriteProcedure::Result MainWindow::restoreSelectedDisplay(const BlockTarget& target, const DisplayData& backup,
                                                          const wchar_t* caption)
{
    WriteDialogue dialogue(*this, caption);
    return RestoreProcedure::run(*selectedDisplay, target, backup, locatedBackupFolder(), dialogue);
}

// A declined write stays silent because the user already said No. Success and an already matching
// block get a plain box; every failure gets an error box.
void MainWindow::reportWrite(const WriteProcedure::Result& write, const wchar_t* caption)
{
    using Outcome = WriteProcedure::Outcome;
    switch (write.outcome) {
    case Outcome::declined:
        return;
    case Outcome::written:
    case Outcome::alreadyMatches:
        showMessage(WriteProcedure::report(write), caption, MB_OK);
        return;
    case Outcome::readsDisagree:
    case Outcome::noBackup:
    case Outcome::failedUnchanged:
    case Outcome::failedPossiblyChanged:
        showMessage(WriteProcedure::report(write), caption, MB_ICONERROR);
        return;
    }
}

// Puts the selected clone back into the display list, so that the refilled selector shows the name
// just written.
void MainWindow::updateSelectedEntry()
{
    auto& entries = displays->entries;
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < entries.size()) {
        DisplayPtr& entry = entries[static_cast<std::size_t>(selectedIndex)];
        // The entry is replaced only when it still refers to the same display, so a list that
        // changed since the selection is not overwritten.
        if (entry->isSameDisplay(*selectedDisplay)) {
            // A copy of a display pointer is a clone.
            entry = selectedDisplay;
        }
    }
    // The selector is refilled even when nothing was replaced, and selectedIndex is reselected.
    fillDisplaySelector();
}
