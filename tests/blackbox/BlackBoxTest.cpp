#include "BlackBoxTest.h"

#include "TopLevelWindows.h"

namespace {

// Wine takes seconds to start a program; under qemu's emulation of 32-bit
// processes, more than a minute.
constexpr DWORD nativeTimeout = 2 * 60 * 1000;
constexpr DWORD emulatedTimeout = 6 * 60 * 1000;

const wchar_t* const mainWindowClass = L"MainWindow";

}

const wchar_t* const programTitle = L"Oskal Beta 2 by Quillon";

void BlackBoxTest::SetUp()
{
    SimulatorFixture::SetUp();
    // It would outrank the load order that hides a library from the program.
    ASSERT_EQ(GetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr, 0), 0u)
        << "run without WINEDLLOVERRIDES: the simulators' load order is in the prefix's registry";
}

void BlackBoxTest::TearDown()
{
    process.reset();
    SimulatorFixture::TearDown();
}

std::filesystem::path BlackBoxTest::program()
{
    return std::filesystem::path(OSKAL_PROGRAM).make_preferred();
}

void BlackBoxTest::start(const std::filesystem::path& executable, bool slow)
{
    timeout = slow ? emulatedTimeout : nativeTimeout;
    process = std::make_unique<ProgramProcess>(executable, folder);
    ASSERT_TRUE(process->started()) << "cannot start " << executable.string();
}

std::optional<ProgramWindow> BlackBoxTest::waitForMainWindow() const
{
    std::optional<ProgramWindow> window =
        waitForWindow(process->id(), process->handle(), timeout, [](const ProgramWindow& candidate) {
            return candidate.isVisible() && candidate.className() == mainWindowClass;
        });
    // Shown is not yet settled: the first layout and paint follow, and what
    // the test reads and clicks then comes after them, as a user's would.
    if (window) {
        WaitForInputIdle(process->handle(), timeout);
    }
    return window;
}

std::optional<ProgramWindow> BlackBoxTest::waitForMessageBox() const
{
    return waitForWindow(process->id(), process->handle(), timeout,
                         [](const ProgramWindow& window) { return window.isVisible() && window.isMessageBox(); });
}

std::optional<DWORD> BlackBoxTest::waitForExit() const
{
    return process->waitForExit(timeout);
}

std::vector<ProgramWindow> BlackBoxTest::visibleWindows() const
{
    std::vector<ProgramWindow> visible;
    for (const ProgramWindow& window : topLevelWindows(process->id())) {
        if (window.isVisible()) {
            visible.push_back(window);
        }
    }
    return visible;
}

std::vector<std::string> BlackBoxTest::shutdownCalls() const
{
    std::vector<std::string> calls;
    for (const std::string& line : simulatorLog()) {
        if (line.starts_with("nvapi: NvAPI_Unload") || line.starts_with("adl: ADL_Main_Control_Destroy")) {
            calls.push_back(line);
        }
    }
    return calls;
}
