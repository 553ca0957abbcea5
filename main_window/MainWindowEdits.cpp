#include "main_window/MainWindow.h"

namespace {

// Only accelerators send these: no control has an identifier of its own.
constexpr WORD undoCommand = 0x0100;
constexpr WORD redoCommand = 0x0101;

}

void MainWindow::registerEditKeys()
{
    accelerators =
        UI::AcceleratorTable({{FCONTROL | FVIRTKEY, 'Z', undoCommand}, {FCONTROL | FVIRTKEY, 'Y', redoCommand}});
    commandHandlers[undoCommand] = UI::commandHandler(this, &MainWindow::onUndo);
    commandHandlers[redoCommand] = UI::commandHandler(this, &MainWindow::onRedo);
}

void MainWindow::applyEdit(const DisplayDataPtr& edited)
{
    history.apply(data, edited);
    showData();
}

void MainWindow::startHistory()
{
    history.restart(*data);
    showData();
}

void MainWindow::onUndo()
{
    if (history.undo(data)) {
        showData();
    }
}

void MainWindow::onRedo()
{
    if (history.redo(data)) {
        showData();
    }
}
