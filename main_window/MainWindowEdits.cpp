/*
 * Makes edited the window's data and redraws every view of it.
 */
#include "main_window/MainWindow.h"

void MainWindow::applyEdit(const DisplayDataPtr& edited)
{
    data = edited;
    showData();
}
