#include "main_window/MainWindow.h"

void MainWindow::onSaveFile() {}

void MainWindow::onLoadFile() {}
