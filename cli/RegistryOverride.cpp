#include "cli/RegistryOverride.h"

#include "cli/OverrideCommand.h"
#include "cli/Platform.h"
#include "data/files/FileAccess.h"
#include "data/files/OverrideInf.h"
#include "display/DisplayImpl.h"
#include "winsupport/MonitorDeviceKeys.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Instance = MonitorDeviceKeys::Instance;

constexpr std::size_t blockSize = 128;

const wchar_t takeEffect[] =
    L"It takes effect when the graphics driver restarts (Win+Ctrl+Shift+B), or at the next sign-in or reboot.";

// What the override and the display it was chosen for are.
struct Target {
    std::wstring productId;
    Instance instance;
    DisplayData eeprom;
};

std::wstring blockList(const std::map<unsigned, MonitorDeviceKeys::Bytes>& blocks)
{
    std::wstring text;
    for (const auto& block : blocks) {
        text += (text.empty() ? L"" : L", ") + std::to_wstring(block.first);
    }
    return text;
}

// What the monitor driver gives the system: the override's blocks laid over
// the system's copy of the EEPROM.
DisplayData effectiveEdid(const Instance& instance)
{
    MonitorDeviceKeys::Bytes bytes = instance.edid;
    for (const auto& [number, block] : instance.overrideBlocks) {
        const std::size_t start = number * blockSize;
        if (bytes.size() < start + block.size()) {
            bytes.resize(start + block.size());
        }
        std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
    }
    return DisplayData(bytes);
}

std::wstring instanceList(const std::vector<Instance>& instances)
{
    std::wstring text;
    for (const Instance& instance : instances) {
        text += L"\n  " + instance.name;
    }
    return text;
}

// Windows keeps a device key for each connection a monitor of the product
// was seen on; the display's is the one holding the EDID just read.
bool findInstance(Target& target, Output& output)
{
    const std::vector<Instance> instances = MonitorDeviceKeys::find(target.productId);
    std::vector<const Instance*> matching;
    for (const Instance& instance : instances) {
        if (OverrideCommand::sameEdid(DisplayData(instance.edid), target.eeprom)) {
            matching.push_back(&instance);
        }
    }
    if (matching.size() == 1 || (matching.empty() && instances.size() == 1)) {
        target.instance = matching.empty() ? instances.front() : *matching.front();
        return true;
    }
    if (instances.empty()) {
        output.error(L"Windows has no device key for the monitor " + target.productId
                     + L" (HKLM\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\" + target.productId
                     + L"). Nothing was changed.");
    } else {
        output.error(std::wstring(L"Windows has ") + std::to_wstring(instances.size())
                     + L" device keys for the monitor " + target.productId + L", and "
                     + (matching.empty() ? L"none" : L"more than one")
                     + L" holds the EDID read from the display. Nothing was changed." + instanceList(instances));
    }
    return false;
}

std::optional<Target> chooseTarget(const CommandLine& line, Output& output)
{
    const std::unique_ptr<Displays> displays = Platform::displays();
    const std::optional<std::size_t> index = OverrideCommand::choose(*displays, line, output);
    if (!index) {
        return std::nullopt;
    }
    Target target;
    target.eeprom = *displays->display(*index).edid;
    if (!target.eeprom.productId(target.productId)) {
        output.error(L"The display's EDID has no product ID, which names its device key. Nothing was changed.");
        return std::nullopt;
    }
    if (!findInstance(target, output)) {
        return std::nullopt;
    }
    return target;
}

// Opens the override key for a change, which needs an administrator.
bool openForChange(const Target& target, bool create, RegistryKey& key, Output& output)
{
    const LONG status = MonitorDeviceKeys::openOverride(target.productId, target.instance.name, create, key);
    if (status == ERROR_SUCCESS || (!create && status == ERROR_FILE_NOT_FOUND)) {
        return true;
    }
    const std::wstring path = MonitorDeviceKeys::overridePath(target.productId, target.instance.name);
    if (status == ERROR_ACCESS_DENIED) {
        output.error(L"Changing " + path
                     + L" needs an administrator: run oskal-cli from an administrator's command prompt. Nothing was "
                       L"changed.");
    } else {
        output.error(L"Failed to open " + path + L" (error " + std::to_wstring(status) + L"). Nothing was changed.");
    }
    return false;
}

bool backUpPresent(const Target& target, Output& output)
{
    return target.instance.overrideBlocks.empty() || OverrideCommand::backUp(effectiveEdid(target.instance), output);
}

ExitCode changeFailed(const Target& target, LONG status, Output& output)
{
    output.error(L"Failed to change " + MonitorDeviceKeys::overridePath(target.productId, target.instance.name)
                 + L" (error " + std::to_wstring(status) + L"); it may hold part of the change.");
    return ExitCode::failure;
}

ExitCode show(const CommandLine& line, Output& output)
{
    const std::optional<Target> target = chooseTarget(line, output);
    if (!target) {
        return ExitCode::failure;
    }
    const Instance& instance = target->instance;
    output.line(L"Device key: HKLM\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\" + target->productId + L"\\"
                + instance.name);
    output.line(instance.edid.empty() ? L"System's copy of the EDID: none."
                    : OverrideCommand::sameEdid(DisplayData(instance.edid), target->eeprom)
                    ? L"System's copy of the EDID: equals the display's EEPROM."
                    : L"System's copy of the EDID: differs from the display's EEPROM.");
    if (instance.overrideBlocks.empty()) {
        output.line(L"Override: none.");
        return ExitCode::success;
    }
    OverrideCommand::summarise(L"Override: blocks " + blockList(instance.overrideBlocks) + L" in "
                                   + MonitorDeviceKeys::overridePath(target->productId, instance.name) + L"; the "
                                   + L"monitor's EDID with it:",
                               effectiveEdid(instance), output);
    return ExitCode::success;
}

ExitCode install(const CommandLine& line, Output& output)
{
    const std::optional<Target> target = chooseTarget(line, output);
    DisplayData data;
    if (!target || !OverrideCommand::loadChecked(line, target->eeprom, data, output)) {
        return ExitCode::failure;
    }
    RegistryKey key;
    if (!openForChange(*target, true, key, output) || !backUpPresent(*target, output)) {
        return ExitCode::failure;
    }
    std::vector<MonitorDeviceKeys::Bytes> blocks;
    for (std::size_t start = 0; start < data.bytes.size(); start += blockSize) {
        blocks.emplace_back(data.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                            data.bytes.begin() + static_cast<std::ptrdiff_t>(start + blockSize));
    }
    if (const LONG status = MonitorDeviceKeys::writeBlocks(key, blocks); status != ERROR_SUCCESS) {
        return changeFailed(*target, status, output);
    }
    output.line(L"Override installed: " + std::to_wstring(blocks.size()) + L" block(s) in "
                + MonitorDeviceKeys::overridePath(target->productId, target->instance.name) + L".");
    output.line(takeEffect);
    output.line(L"To take it away again: oskal-cli override remove.");
    return ExitCode::success;
}

ExitCode remove(const CommandLine& line, Output& output)
{
    const std::optional<Target> target = chooseTarget(line, output);
    RegistryKey key;
    if (!target || !openForChange(*target, false, key, output)) {
        return ExitCode::failure;
    }
    if (!key.handle() || key.valueNames().empty()) {
        output.line(L"The display has no override; nothing was changed.");
        return ExitCode::success;
    }
    if (!backUpPresent(*target, output)) {
        return ExitCode::failure;
    }
    if (const LONG status = MonitorDeviceKeys::removeBlocks(key); status != ERROR_SUCCESS) {
        return changeFailed(*target, status, output);
    }
    output.line(L"Override removed from " + MonitorDeviceKeys::overridePath(target->productId, target->instance.name)
                + L".");
    output.line(L"The monitor's own EDID comes back when the graphics driver restarts (Win+Ctrl+Shift+B), or at the "
                L"next sign-in or reboot.");
    return ExitCode::success;
}

std::string today()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_s(&local, &now);
    char text[16] = {};
    std::strftime(text, sizeof text, "%m/%d/%Y", &local);
    return text;
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

ExitCode exportInf(const CommandLine& line, Output& output)
{
    const std::optional<Target> target = chooseTarget(line, output);
    if (!target) {
        return ExitCode::failure;
    }
    if (target->instance.overrideBlocks.empty()) {
        output.error(L"The display has no override to export: install one first with oskal-cli override install.");
        return ExitCode::failure;
    }
    const DisplayData edid = effectiveEdid(target->instance);
    const std::wstring& path = line.files.back();
    const std::string name = std::filesystem::path(path).filename().string();
    if (!FileAccess::replaceFile(path, OverrideInf::text(edid, narrow(target->productId), name, today()))) {
        output.error(path + L": Failed to save file.");
        return ExitCode::failure;
    }
    output.line(L"Wrote " + path + L": a monitor INF for MONITOR\\" + target->productId + L" with "
                + std::to_wstring(edid.bytes.size() / blockSize) + L" EDID_OVERRIDE block(s).");
    output.line(L"Install it in an administrator's command prompt with: pnputil /add-driver " + path
                + L" /install (unsigned, it may be refused: its first lines say how to sign it).");
    return ExitCode::success;
}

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
