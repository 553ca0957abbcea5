/*
 * Gives each simulator test a fresh folder of its own under a per-process temporary folder, makes
 * it the working directory, and points the simulators' scenario and call-log variables at files
 * inside it. TearDown checks that both libraries are unloaded, clears the variables, restores the
 * working directory and removes the folder. The log helpers read files that the simulators or the
 * adapter wrote into that folder.
 */
#include "simulator_support/SimulatorFixture.h"
#include "support/TestFiles.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// An empty path removes the variable. ASSERT_TRUE returns only from this helper, not from the
// calling test.
void setEnvironment(const wchar_t* name, const std::filesystem::path& value)
{
    ASSERT_TRUE(SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str()));
}

}

// The pointer size picks the 64-bit or 32-bit library name.
const wchar_t* const adlLibraryName = sizeof(void*) == 8 ? L"atiadlxx.dll" : L"atiadlxy.dll";
const wchar_t* const nvapiLibraryName = sizeof(void*) == 8 ? L"nvapi64.dll" : L"nvapi.dll";

void SimulatorFixture::SetUp()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised test names contain '/', which would otherwise create nested folders.
    std::ranges::replace(name, '/', '-');
    folder =
        std::filesystem::temp_directory_path() / ("oskal-simulated-" + std::to_string(GetCurrentProcessId())) / name;
    // Clears anything left by an earlier run that had the same process id and test name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    scenarioFile = folder / "scenario.txt";
    logFile = folder / "calls.log";
    previousFolder = std::filesystem::current_path();
    // The adapter writes oskal-test.txt into the working directory, which is why the working
    // directory is changed here.
    std::filesystem::current_path(folder);
    // Each test starts with an empty scenario file rather than the built-in scenario.
    useScenario({});
    setEnvironment(L"OSKAL_SIM_LOG", logFile);
}

void SimulatorFixture::TearDown()
{
    // Every reference the test took is gone, so both libraries must be.
    EXPECT_FALSE(loaded(adlLibraryName));
    EXPECT_FALSE(loaded(nvapiLibraryName));
    setEnvironment(L"OSKAL_SIM_LOG", {});
    setEnvironment(L"OSKAL_SIM_SCENARIO", {});
    // The working directory is restored before removal, because Windows does not delete a folder
    // that is the current directory.
    std::filesystem::current_path(previousFolder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void SimulatorFixture::useScenario(const std::string& text) const
{
    // Binary mode keeps '\n' as a single LF, so the scenario file holds exactly the given text.
    std::ofstream(scenarioFile, std::ios::binary) << text;
    setEnvironment(L"OSKAL_SIM_SCENARIO", scenarioFile);
}

void SimulatorFixture::useDefaultScenario() const
{
    setEnvironment(L"OSKAL_SIM_SCENARIO", {});
}

std::vector<std::string> SimulatorFixture::simulatorLog(std::string_view prefix) const
{
    std::vector<std::string> lines;
    std::istringstream text(TestFiles::readText(logFile));
    for (std::string line; std::getline(text, line);) {
        // An empty prefix matches every line.
        if (line.starts_with(prefix)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string SimulatorFixture::adapterLog() const
{
    return TestFiles::readText(folder / "oskal-test.txt");
}

bool SimulatorFixture::adapterLogExists() const
{
    return std::filesystem::is_regular_file(folder / "oskal-test.txt");
}

bool SimulatorFixture::loaded(const wchar_t* module)
{
    // GetModuleHandleW neither loads the module nor takes a reference on it.
    return GetModuleHandleW(module) != nullptr;
}
