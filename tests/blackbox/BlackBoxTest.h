#pragma once

#include "ProgramProcess.h"
#include "ProgramWindow.h"
#include "simulator_support/SimulatorFixture.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs the real program as a second process against the simulated vendor
// libraries, in the test's folder and with the test's scenario and call
// log, and finds its windows the way a user sees them.
class BlackBoxTest : public SimulatorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The x86_64 program of this build tree.
    static std::filesystem::path program();
    // slow: the program runs under an emulator and gets far longer to start
    // and to end.
    void start(const std::filesystem::path& executable = program(), bool slow = false);

    std::optional<ProgramWindow> waitForMainWindow() const;
    std::optional<ProgramWindow> waitForMessageBox() const;
    std::optional<DWORD> waitForExit() const;
    // The visible top-level windows of the program.
    std::vector<ProgramWindow> visibleWindows() const;
    // The calls of the call log that shut a vendor library down, in order.
    std::vector<std::string> shutdownCalls() const;

private:
    std::unique_ptr<ProgramProcess> process;
    DWORD timeout = 0;
};

// The main window's title.
extern const wchar_t* const programTitle;
// The built-in scenario's monitors that answer: two on the AMD adapter, two
// on the NVIDIA GPU.
constexpr LRESULT demoMonitors = 4;
