#pragma once

#include "simulators/common/SimDisplay.h"

#include <filesystem>
#include <vector>

// Keeps what was written into the simulated EEPROMs across runs: one line
// per device, "<monitor key> eeprom <address> <512 hex digits>".
class StateFile {
public:
    // An empty path keeps nothing.
    explicit StateFile(std::filesystem::path file);

    // Puts saved contents back into the scenario's monitors; lines naming a
    // device the scenario does not have are ignored.
    void restore(const std::vector<SimDisplay*>& displays) const;
    void save(const std::vector<SimDisplay*>& displays) const;

private:
    std::filesystem::path path;
};
