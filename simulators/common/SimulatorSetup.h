#pragma once

#include "simulators/common/CallLog.h"
#include "simulators/common/Scenario.h"
#include "simulators/common/StateFile.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

// What a simulated library takes from its environment when it is loaded:
// the scenario (the file OSKAL_SIM_SCENARIO names, else the built-in one),
// the call log (OSKAL_SIM_LOG) and the state file beside the scenario.
class SimulatorSetup {
public:
    // tag names the library in the log and in its state file's name.
    explicit SimulatorSetup(const std::string& tag);

    // Takes the scenario's missing exports out of the module's export table,
    // which must happen before anyone looks the names up.
    void hideExports(HMODULE module, const std::set<std::string>& names) const;

    // Empty when the scenario could not be read; error says why.
    std::optional<Scenario> scenario;
    std::string error;
    CallLog log;
    StateFile state;

private:
    SimulatorSetup(const std::string& tag, const std::filesystem::path& scenarioPath);
};
