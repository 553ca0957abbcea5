#include "main_window/MainWindow.h"

void MainWindow::onDisplaySelected()
{
    selectedIndex = static_cast<std::int32_t>(SendMessageW(displaySelector.handle(), CB_GETCURSEL, 0, 0));
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < displays->entries.size()) {
        // A copy of a display pointer is a clone.
        selectedDisplay = displays->entries[static_cast<std::size_t>(selectedIndex)];
    }
}

void MainWindow::onReadEdid() {}

void MainWindow::onReadDisplayId() {}
