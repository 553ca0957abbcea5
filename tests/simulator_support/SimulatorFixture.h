#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Runs a test against the simulated vendor libraries that the test runner
// installed in the Wine prefix's system directories. Each test gets a
// folder of its own, which is also the working folder (where the adapter
// log goes), a scenario file, and a call log; the simulators read the
// scenario whenever they are loaded, so a test writes it before it takes
// its first library reference. At the end every library must be unloaded.
class SimulatorFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void useScenario(const std::string& text) const;
    // Lets the simulators fall back to their built-in scenario.
    void useDefaultScenario() const;

    // The simulators' call log: every line, or those that start with prefix.
    std::vector<std::string> simulatorLog(std::string_view prefix = {}) const;
    // The adapter log's bytes; empty when there is none.
    std::string adapterLog() const;
    bool adapterLogExists() const;

    static bool loaded(const wchar_t* module);

    std::filesystem::path folder;
    std::filesystem::path scenarioFile;
    std::filesystem::path logFile;

private:
    std::filesystem::path previousFolder;
};

// The simulated libraries' file names in this build's architecture.
extern const wchar_t* const adlLibraryName;
extern const wchar_t* const nvapiLibraryName;
