/*
 * Gathers a simulated library's environment when it loads. The public constructor takes the
 * scenario path from OSKAL_SIM_SCENARIO, opens the log named by OSKAL_SIM_LOG and derives the
 * state file's path. It then parses the scenario file or the built-in default. A
 * std::runtime_error from reading or parsing is kept in error and logged, and scenario stays
 * empty. hideExports logs whether each name was hidden.
 */
#include "simulators/common/SimulatorSetup.h"

#include "simulators/common/DefaultScenario.h"
#include "simulators/common/ExportTable.h"
#include "simulators/common/ScenarioParser.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::wstring environmentVariable(const wchar_t* name)
{
    // Read from the process environment block itself: the C library's copy
    // misses what a test sets with SetEnvironmentVariableW.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    // Zero means the variable is unset, which callers treat as an empty path.
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    // The first call's size counts the terminating null; the second returns the length without it,
    // so resize drops the null.
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read scenario file " + path.string());
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::filesystem::path statePath(const std::filesystem::path& scenarioPath, const std::string& tag)
{
    const std::string suffix = "." + tag + "-state";
    // With the built-in scenario the state goes under LOCALAPPDATA, or nowhere when that is unset,
    // since an empty path keeps nothing.
    if (scenarioPath.empty()) {
        const std::filesystem::path folder = environmentVariable(L"LOCALAPPDATA");
        return folder.empty() ? folder : folder / ("oskal-simulator" + suffix);
    }
    // Beside the scenario file: scen.txt with tag adl gives scen.txt.adl-state.
    return std::filesystem::path(scenarioPath.native() + std::filesystem::path(suffix).native());
}

}

SimulatorSetup::SimulatorSetup(const std::string& tag)
    : SimulatorSetup(tag, environmentVariable(L"OSKAL_SIM_SCENARIO"))
{
}

SimulatorSetup::SimulatorSetup(const std::string& tag, const std::filesystem::path& scenarioPath)
    : log(environmentVariable(L"OSKAL_SIM_LOG"), tag)
    , state(statePath(scenarioPath, tag))
{
    try {
        scenario =
            ScenarioParser::parse(scenarioPath.empty() ? std::string(defaultScenario()) : readText(scenarioPath));
    } catch (const std::runtime_error& failure) {
        error = failure.what();
        log.write("scenario error: " + error);
    }
}

void SimulatorSetup::hideExports(HMODULE module, const std::set<std::string>& names) const
{
    const ExportTable exports(module);
    for (const std::string& name : names) {
        log.write((exports.hide(name) ? "hid export " : "could not hide export ") + name);
    }
}
