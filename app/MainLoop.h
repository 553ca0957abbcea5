#pragma once

#include "display/DisplayList.h"
#include "display/MonitorKeyStore.h"
#include "ui/Window.h"

#include <memory>

// Builds the main window over the list, with the monitors' device keys
// when given, pumps messages until it closes, then destroys the window and
// the list, in that order. Returns the exit code of the message loop.
int runMainLoop(std::unique_ptr<DisplayList> displays, std::shared_ptr<MonitorKeyStore> monitorKeys = nullptr);

// Pumps the thread's messages through the window's shortcut keys, when they
// are for it, and the dialog navigation of the window each is for (this one
// or a modeless window it owns) until the window sets
// its closed flag (its result), a quit message arrives (its wParam) or
// retrieval fails (-1). A failure a window procedure kept is
// raised here, after the message that caused it.
int runMessageLoop(UI::Window& window);
