#include "main_window/MainWindow.h"

void MainWindow::onWriteEdid() {}

void MainWindow::onWriteDisplayId() {}
