#pragma once

#include "ProgramWindow.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

// The top-level windows of one process (any process for id 0), hidden ones
// included, in z-order.
std::vector<ProgramWindow> topLevelWindows(DWORD processId);

// Polls until a top-level window of the process matches. Gives up after
// timeout milliseconds, or as soon as the process has ended when its handle
// is given.
std::optional<ProgramWindow> waitForWindow(DWORD processId, HANDLE process, DWORD timeout,
                                           const std::function<bool(const ProgramWindow&)>& wanted);
