#pragma once

#include "display/DisplayBackends.h"
#include "display/MonitorKeyStore.h"

#include <functional>
#include <memory>

// Makes the vendor back ends the display list draws from: the real ones in
// the program, test ones in the tests.
using BackendsFactory = std::function<std::unique_ptr<DisplayBackends>()>;

// Discovers the displays, runs the main window over them, with the
// monitors' device keys for Override... when given, and returns the
// process exit code. Whatever fails on the way is shown in an "Error" box
// without owner, after everything made so far has been destroyed, and
// gives 1.
int runProgram(const BackendsFactory& makeBackends, std::shared_ptr<MonitorKeyStore> monitorKeys = nullptr);
