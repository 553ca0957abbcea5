/*
 * Enables the Override command only while a monitor key store is set, and opens the override
 * dialog for the selected display.
 */
#include "main_window/MainWindow.h"

#include "main_window/OverrideDialog.h"

#include <utility>

namespace {

constexpr wchar_t overrideCaption[] = L"Override";

}

void MainWindow::setMonitorKeys(std::shared_ptr<MonitorKeyStore> keys)
{
    monitorKeys = std::move(keys);
    if (monitorKeys) {
        overrideButton.enable();
    } else {
        overrideButton.disable();
    }
}

void MainWindow::onOverride()
{
    runCommand(overrideCaption, [this] {
        // The dialog dereferences both the key store and the selected display, so nothing opens
        // without them.
        if (monitorKeys && selectedDisplay) {
            OverrideDialog dialog(*this);
            dialog.run();
        }
    });
}
