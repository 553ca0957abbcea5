/*
 * Carries out the Windows override actions show, install, remove and export;
 * OverrideCommand::perform picks each one from the actions table. Apart from remove --all, each
 * action builds a RegistryMonitorKeys store and asks chooseTarget for the monitor's device key.
 * chooseTarget finds it through the display the vendor libraries list or, failing that, through a
 * product ID named by --display. install and remove give DeviceKeyOverride the backup folder from
 * Platform, and report turns the result into lines and an exit code.
 */
#include "cli/RegistryOverride.h"

#include "cli/DisplayChoice.h"
#include "cli/OverrideCommand.h"
#include "cli/Platform.h"
#include "display/DisplayImpl.h"
#include "display/system_drivers/RegistryMonitorKeys.h"
#include "procedures/DeviceKeyOverride.h"

#include <memory>
#include <optional>
#include <string>

namespace {

using Target = DeviceKeyOverride::Target;

// Joins the block numbers in the map's ascending order, with no comma before the first. Example:
// blocks 0 and 1 give "0, 1"; an empty map gives an empty string.
std::wstring blockList(const std::map<unsigned, MonitorKeyStore::Bytes>& blocks)
{
    std::wstring text;
    for (const auto& block : blocks) {
        text += (text.empty() ? L"" : L", ") + std::to_wstring(block.first);
    }
    return text;
}

// The display --display names in the vendor libraries' list; false with
// the problem, which a raised start-up message becomes too.
bool listedDisplay(Displays& displays, const CommandLine& line, std::size_t& index, std::wstring& problem,
                   Output& output)
{
    // A start-up message raised as a const wchar_t* while the list opens becomes the problem, so
    // chooseTarget can still try the product ID.
    try {
        if (!DisplayChoice::open(displays, problem)) {
            return false;
        }
    } catch (const wchar_t* failure) {
        problem = failure;
        return false;
    }
    DisplayChoice::showNotes(displays, line, output);
    return DisplayChoice::choose(displays, line.display, index, problem);
}

// A monitor whose EEPROM cannot be read is in no vendor library's list; a
// product ID that --display names still finds its device keys.
std::optional<Target> chooseTarget(const MonitorKeyStore& keys, const CommandLine& line, Output& output)
{
    // The platform's display list is built again on every call.
    const std::unique_ptr<Displays> displays = Platform::displays();
    std::wstring problem;
    std::size_t index = 0;
    Target target;
    // The listed display wins. A --display value goes by product only when the list fails and that
    // product has device keys; when neither works, the list's problem is written.
    if (listedDisplay(*displays, line, index, problem, output)) {
        // The device keys are chosen by the listed display's EDID.
        target = DeviceKeyOverride::choose(keys, *displays->display(index).edid);
    } else if (line.display && !keys.instances(*line.display).empty()) {
        target = DeviceKeyOverride::chooseByProduct(keys, *line.display);
    } else {
        output.error(problem);
        return std::nullopt;
    }
    // Any choice other than chosen is reported by DeviceKeyOverride and ends the action.
    if (target.choice != DeviceKeyOverride::Choice::chosen) {
        output.error(DeviceKeyOverride::report(target, keys));
        return std::nullopt;
    }
    return target;
}

// Turns a DeviceKeyOverride result into lines and an exit code. A backup line comes first when a
// backup was made. The report text then goes to standard output for the four success outcomes and
// to standard error for the failures. denied gets its own message, naming the override's registry
// path, instead of the report text.
ExitCode report(const DeviceKeyOverride::Result& result, const Target& target, const MonitorKeyStore& keys,
                Output& output)
{
    using Outcome = DeviceKeyOverride::Outcome;
    if (!result.backupPath.empty()) {
        output.line(DeviceKeyOverride::backupLine(result.backupPath));
    }
    const std::wstring text = DeviceKeyOverride::report(result, target, keys);
    switch (result.outcome) {
    case Outcome::installed:
    case Outcome::removed:
    case Outcome::putBack:
    case Outcome::nothingThere:
        output.line(text);
        return ExitCode::success;
    case Outcome::denied:
        output.error(L"Changing " + keys.overridePath(target.productId, target.instance.name)
                     + L" needs an administrator: run oskal-cli from an administrator's command prompt. Nothing was "
                       L"changed.");
        return ExitCode::failure;
    case Outcome::openFailed:
    case Outcome::noBackup:
    case Outcome::changeFailed:
        output.error(text);
        return ExitCode::failure;
    }
    // Reached only by an outcome value the switch does not list, which counts as failure.
    return ExitCode::failure;
}

ExitCode show(const CommandLine& line, Output& output)
{
    const RegistryMonitorKeys keys;
    const std::optional<Target> target = chooseTarget(keys, line, output);
    if (!target) {
        return ExitCode::failure;
    }
    const MonitorKeyStore::Instance& instance = target->instance;
    output.line(DeviceKeyOverride::keyLine(*target, keys));
    // The first matching case wins: no system copy, then an EEPROM that gave no bytes, and only
    // then a comparison over the blocks the EEPROM declares.
    output.line(instance.edid.empty()              ? L"System's copy of the EDID: none."
                    : target->eeprom.bytes.empty() ? L"System's copy of the EDID: the display's EEPROM cannot be read."
                    : OverrideCommand::sameEdid(DisplayData(instance.edid), target->eeprom)
                    ? L"System's copy of the EDID: equals the display's EEPROM."
                    : L"System's copy of the EDID: differs from the display's EEPROM.");
    // Without override blocks, output stops after the system's copy; with them, the summary shows
    // the monitor's EDID with the override applied.
    if (instance.overrideBlocks.empty()) {
        output.line(L"Override: none.");
        return ExitCode::success;
    }
    OverrideCommand::summarise(L"Override: blocks " + blockList(instance.overrideBlocks) + L" in "
                                   + keys.overridePath(target->productId, instance.name)
                                   + L"; the monitor's EDID with it:",
                               DeviceKeyOverride::effectiveEdid(instance), output);
    // The owner line follows the summary, and only when an override exists.
    output.line(DeviceKeyOverride::ownerLine(instance));
    return ExitCode::success;
}

ExitCode install(const CommandLine& line, Output& output)
{
    // This store is not const because install writes through it.
    RegistryMonitorKeys keys;
    const std::optional<Target> target = chooseTarget(keys, line, output);
    DisplayData data;
    // Stops, in order, at no target, a file that will not load, or a check that refuses; each has
    // already written its reason.
    if (!target || !OverrideCommand::load(line, data, output)
        || !OverrideCommand::accepts(DeviceKeyOverride::check(*target, data, line.force), line, output)) {
        return ExitCode::failure;
    }
    const ExitCode code =
        report(DeviceKeyOverride::install(keys, *target, data, Platform::backupFolder()), *target, keys, output);
    // The way back is printed only after an install that succeeded.
    if (code == ExitCode::success) {
        output.line(L"To take it away again: oskal-cli override remove.");
    }
    return code;
}

// Every override Oskal installed, found without asking any display: the
// way back that works from safe mode, where no vendor library answers.
ExitCode removeAll(Output& output)
{
    RegistryMonitorKeys keys;
    // One failed removal turns the code to failure but does not hide the lines of the others.
    ExitCode code = ExitCode::success;
    bool foundOurs = false;
    for (const DeviceKeyOverride::Removal& removal : DeviceKeyOverride::removeAll(keys, Platform::backupFolder())) {
        // A removal marked left only gets its line; it neither counts as found nor changes the
        // exit code.
        if (removal.left) {
            output.line(DeviceKeyOverride::leftLine(removal.target, keys));
            continue;
        }
        foundOurs = true;
        if (report(removal.result, removal.target, keys, output) != ExitCode::success) {
            code = ExitCode::failure;
        }
    }
    // When nothing of ours was found, a line says so and the code stays success.
    if (!foundOurs) {
        output.line(DeviceKeyOverride::noneOfOursLine());
    }
    return code;
}

ExitCode remove(const CommandLine& line, Output& output)
{
    // --all goes to removeAll before any display is chosen.
    if (line.all) {
        return removeAll(output);
    }
    RegistryMonitorKeys keys;
    const std::optional<Target> target = chooseTarget(keys, line, output);
    if (!target) {
        return ExitCode::failure;
    }
    return report(DeviceKeyOverride::remove(keys, *target, Platform::backupFolder()), *target, keys, output);
}

ExitCode exportInf(const CommandLine& line, Output& output)
{
    const RegistryMonitorKeys keys;
    const std::optional<Target> target = chooseTarget(keys, line, output);
    if (!target) {
        return ExitCode::failure;
    }
    // The INF path is the last file word, as the override file is for install.
    const std::wstring& path = line.files.back();
    // Only written falls through to the report and the advice; the other two outcomes end with an
    // error.
    switch (DeviceKeyOverride::exportInf(*target, path, DeviceKeyOverride::today())) {
    case DeviceKeyOverride::ExportOutcome::noOverride:
        output.error(L"The display has no override to export: install one first with oskal-cli override install.");
        return ExitCode::failure;
    case DeviceKeyOverride::ExportOutcome::saveFailed:
        output.error(path + L": Failed to save file.");
        return ExitCode::failure;
    case DeviceKeyOverride::ExportOutcome::written:
        break;
    }
    output.line(DeviceKeyOverride::exportReport(*target, path));
    output.line(DeviceKeyOverride::exportAdvice(path));
    return ExitCode::success;
}

// perform matches the command line's first file word against these names, and the first match
// wins.
constexpr OverrideCommand::Action actions[] = {
    {L"show", show},
    {L"install", install},
    {L"remove", remove},
    {L"export", exportInf},
};

} // namespace

ExitCode RegistryOverride::run(const CommandLine& line, Output& output)
{
    return OverrideCommand::perform(actions, line, output);
}
