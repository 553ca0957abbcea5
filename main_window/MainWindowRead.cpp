/*
 * Tracks which display the selector points at, and reads an EDID or DisplayID block from it into
 * the window's data. Each read runs inside runCommand, so a thrown failure ends in an error box
 * titled with the command's caption.
 */
#include "main_window/MainWindow.h"

#include "procedures/BlockTarget.h"
#include "procedures/ReadProcedure.h"

#include <string>

namespace {

constexpr wchar_t readEdidCaption[] = L"Read EDID";
constexpr wchar_t readDisplayIdCaption[] = L"Read DisplayID";

}

void MainWindow::onDisplaySelected()
{
    // CB_GETCURSEL gives -1 when nothing is selected; the range check then keeps the earlier
    // selection rather than clearing it.
    selectedIndex = static_cast<std::int32_t>(SendMessageW(displaySelector.handle(), CB_GETCURSEL, 0, 0));
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < displays->entries.size()) {
        // A copy of a display pointer is a clone.
        selectedDisplay = displays->entries[static_cast<std::size_t>(selectedIndex)];
    }
}

void MainWindow::onReadEdid()
{
    runCommand(readEdidCaption, [this] { readSelectedDisplay(BlockTarget::edid, readEdidCaption); });
}

void MainWindow::onReadDisplayId()
{
    runCommand(readDisplayIdCaption, [this] { readSelectedDisplay(BlockTarget::displayId, readDisplayIdCaption); });
}

void MainWindow::readSelectedDisplay(const BlockTarget& target, const std::wstring& caption)
{
    // A failed read raises before anything changes.
    const ReadProcedure::Result read = ReadProcedure::run(*selectedDisplay, target, data);
    startHistory();
    if (!read.sizeWarning.empty()) {
        showMessage(read.sizeWarning, caption, MB_ICONWARNING);
    }
    // With no repairs to offer, the read's rejection text is shown instead; any size warning has
    // already been shown first.
    if (read.repairs) {
        offerRepairs(*read.repairs, caption);
    } else {
        showMessage(read.rejection, caption, MB_ICONWARNING);
    }
}
