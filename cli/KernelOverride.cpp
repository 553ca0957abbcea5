/*
 * Runs the Linux override subcommands, which OverrideCommand::perform dispatches by word through
 * the actions table. Each one first picks a display with chooseTarget, which keeps copies of the
 * connector and of the EDID read from the display's EEPROM. install and try also load the command
 * line's file, checked against that EEPROM. install and remove manage the firmware file for the
 * edid_firmware boot parameter, backing up any file already there. try and reset write or clear
 * debugfs's edid_override, then report the driver's probe and the kernel's copy. Each refusal is
 * turned into advice, and the command fails whenever nothing was changed.
 */
#include "cli/KernelOverride.h"

#include "cli/LinuxDisplays.h"
#include "cli/OverrideCommand.h"
#include "cli/Platform.h"
#include "data/block/TextChars.h"
#include "data/files/OverrideBackup.h"
#include "display/linux/KernelEdidOverride.h"
#include "display/linux/KernelOverrideProcedure.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Both members are copies, so a Target outlives the LinuxDisplays list it was taken from.
struct Target {
    DrmConnector connector;
    DisplayData eeprom;
};

std::optional<Target> chooseTarget(const CommandLine& line, Output& output)
{
    LinuxDisplays displays;
    const std::optional<std::size_t> index = OverrideCommand::choose(displays, line, output);
    // When no display is chosen, there is nothing to act on.
    if (!index) {
        return std::nullopt;
    }
    const Oskal::LinuxDisplayImpl& display = displays.linuxDisplay(*index);
    // The local displays list is destroyed on return, so the connector and the EEPROM's EDID are
    // copied out here.
    return Target{display.connector(), *display.edid};
}

// The display, and the command line's file checked against the EDID that
// tells which monitor it has.
std::optional<Target> chooseTarget(const CommandLine& line, DisplayData& data, Output& output)
{
    std::optional<Target> target = chooseTarget(line, output);
    // A failed load or check drops the target even though a display was chosen, so callers see a
    // single failure path.
    if (target
        && !OverrideCommand::loadChecked(
            line, KernelOverrideProcedure::reference(KernelEdidOverride(target->connector), target->eeprom), data,
            output)) {
        return std::nullopt;
    }
    return target;
}

std::wstring systemError(int error)
{
    return TextChars::widened(std::strerror(error));
}

// Why debugfs refused, in the terms the user acts on.
std::wstring debugfsRefusal(const KernelEdidOverride& kernel, int error)
{
    const std::wstring connector = TextChars::widened(kernel.kernelName());
    // Each errno that has a known cause becomes that cause and what to do about it; any other
    // errno falls back to the system's own message.
    switch (error) {
    case ENOENT:
        return L"debugfs has no edid_override for " + connector
            + L": it is not mounted (mount -t debugfs none /sys/kernel/debug), or the driver does not offer one.";
    case EACCES:
        return L"debugfs is open to root only: run oskal-cli as root (sudo).";
    case EPERM:
        return L"The kernel refused the write: kernel lockdown (as under Secure Boot) closes debugfs.";
    case EINVAL:
        return L"The kernel refused the EDID as invalid (Linux 6.2 and later check it).";
    default:
        return L"debugfs refused the write to " + connector + L"'s edid_override: " + systemError(error) + L".";
    }
}

// The driver takes debugfs's override at the connector's next probe.
void reportProbe(const KernelEdidOverride& kernel, const KernelOverrideProcedure::Debugfs& result,
                 const DrmConnector& connector, const DisplayData& expected, const std::wstring& expectedName,
                 Output& output)
{
    using Probe = KernelOverrideProcedure::Debugfs::Probe;
    // The three probe outcomes print different advice; only refused goes to the error stream.
    switch (result.probe) {
    case Probe::notOffered:
        output.line(L"The driver (" + TextChars::widened(connector.driver.empty() ? "unknown" : connector.driver)
                    + L") cannot be asked to probe the connector: the kernel takes the change when the monitor is "
                      L"next detected; unplug and reconnect it, or turn it off and on.");
        break;
    case Probe::refused:
        output.error(L"The driver's trigger_hotplug refused the probe: " + systemError(result.probeError)
                     + L"; unplug and reconnect the monitor instead.");
        break;
    case Probe::started:
        output.line(L"Started a probe of " + TextChars::widened(kernel.kernelName())
                    + L" through the driver's trigger_hotplug.");
        break;
    }
    // Compares the kernel's copy after the write with the expected bytes: the loaded file for try,
    // the EEPROM for reset.
    const bool taken = OverrideCommand::sameEdid(result.kernelCopy, expected);
    OverrideCommand::summarise(std::wstring(L"The kernel's copy now ") + (taken ? L"is " : L"is not yet ")
                                   + expectedName + L":",
                               result.kernelCopy, output);
}

std::wstring widened(const EdidFirmwareParameter& parameter)
{
    return TextChars::widened(parameter.text());
}

// The firmware file could not be kept, so it is as it was.
bool reportUnkept(const KernelOverrideProcedure::Firmware& result, const std::wstring& file, Output& output)
{
    using Outcome = KernelOverrideProcedure::Firmware::Outcome;
    // The existing firmware file could not be read for its backup, so the install or removal
    // stopped before touching it; true tells the caller to fail.
    if (result.outcome == Outcome::unreadable) {
        output.error(L"Failed to read " + file + L" to keep a copy of it: " + systemError(result.error)
                     + L". Nothing was changed.");
        return true;
    }
    if (result.outcome == Outcome::noBackup) {
        const std::wstring folder = OverrideBackup::folder(Platform::backupFolder());
        output.error(L"The firmware file already there could not be saved in the backup folder " + folder
                     + L". Nothing was changed.");
        // The platform's explanation of the folder problem is added only when it has one.
        if (const std::wstring why = Platform::backupFolderProblem(folder); !why.empty()) {
            output.error(why);
        }
        return true;
    }
    // Every other outcome is left for the caller to report.
    return false;
}

void reportBackup(const KernelOverrideProcedure::Firmware& result, Output& output)
{
    // An empty path means no existing file was saved, so nothing is said.
    if (!result.backupPath.empty()) {
        output.line(L"The firmware file that was there is saved in " + result.backupPath + L".");
    }
}

ExitCode show(const CommandLine& line, Output& output)
{
    // Reports three things: the kernel's copy, debugfs's override and the boot parameter. It
    // succeeds once a display is chosen, even when debugfs cannot be read.
    const std::optional<Target> target = chooseTarget(line, output);
    if (!target) {
        return ExitCode::failure;
    }
    const KernelEdidOverride kernel(target->connector);
    const DisplayData copy(kernel.kernelEdid());
    output.line(L"Connector: " + TextChars::widened(target->connector.name) + L" ("
                + TextChars::widened(kernel.kernelName()) + L" for the kernel parameter and debugfs)");
    if (copy.bytes.empty()) {
        output.line(L"Kernel's copy: none.");
    } else {
        OverrideCommand::summarise(std::wstring(L"Kernel's copy: ")
                                       + (OverrideCommand::sameEdid(copy, target->eeprom) ? L"equals" : L"differs from")
                                       + L" the display's EEPROM:",
                                   copy, output);
    }
    KernelEdidOverride::Bytes debugfs;
    // readOverride returns an errno, with 0 meaning success; a failure here makes the override
    // unknown rather than failing the command.
    if (const int error = kernel.readOverride(debugfs); error != 0) {
        output.line(L"debugfs override: unknown; " + debugfsRefusal(kernel, error));
    } else if (debugfs.empty()) {
        output.line(L"debugfs override: none.");
    } else {
        OverrideCommand::summarise(L"debugfs override:", DisplayData(debugfs), output);
    }
    const std::optional<EdidFirmwareParameter> parameter = kernel.bootParameter();
    // Without a boot parameter, or without an entry for this connector's kernel name, the line
    // says the kernel was started without one.
    const std::optional<std::string> boot = parameter ? parameter->entryFor(kernel.kernelName()) : std::nullopt;
    output.line(boot ? L"Boot parameter: edid_firmware " + TextChars::widened(*boot) + L"."
                     : L"Boot parameter: the running kernel was started without edid_firmware for "
                        + TextChars::widened(kernel.kernelName()) + L".");
    return ExitCode::success;
}

ExitCode install(const CommandLine& line, Output& output)
{
    DisplayData data;
    const std::optional<Target> target = chooseTarget(line, data, output);
    if (!target) {
        return ExitCode::failure;
    }
    const KernelEdidOverride kernel(target->connector);
    const std::wstring file = kernel.firmwareFile().wstring();
    const KernelOverrideProcedure::Firmware result =
        KernelOverrideProcedure::install(kernel, data, Platform::backupFolder());
    // An unreadable or unsaved existing file is checked first, before the write failure.
    if (reportUnkept(result, file, output)) {
        return ExitCode::failure;
    }
    if (result.outcome == KernelOverrideProcedure::Firmware::Outcome::failed) {
        output.error(L"Failed to save " + file + L": " + systemError(result.error)
                     + (result.error == EACCES ? L"; the firmware folder is root's: run oskal-cli with sudo." : L".")
                     + L" Nothing was changed.");
        return ExitCode::failure;
    }
    reportBackup(result, output);
    output.line(L"Saved the EDID as " + file + L".");
    // current is what the running kernel was started with: when it is missing, the parameter must
    // be added; when it matches needed, only a reboot is left; when it differs, it must be
    // replaced.
    if (!result.current) {
        output.line(L"Add " + widened(result.needed)
                    + L" to the kernel's command line: in /etc/default/grub, append it to GRUB_CMDLINE_LINUX_DEFAULT, "
                      L"then run update-grub as root and reboot.");
    } else if (*result.current == result.needed) {
        output.line(L"The running kernel was started with " + widened(result.needed)
                    + L" already: it takes the new file at the next reboot.");
    } else {
        output.line(L"The running kernel was started with " + widened(*result.current) + L". Replace it with "
                    + widened(result.needed)
                    + L" on the kernel's command line: in GRUB_CMDLINE_LINUX_DEFAULT in /etc/default/grub, then run "
                      L"update-grub as root and reboot.");
    }
    output.line(L"When the graphics driver loads from the initramfs, the file must be there too: run "
                L"update-initramfs -u before the reboot.");
    output.line(L"(Kernels before 4.15 take drm_kms_helper.edid_firmware= instead of drm.edid_firmware=.)");
    // Every other connector that shares this kernel name gets a warning, because the boot
    // parameter reaches its monitor as well.
    for (const std::string& namesake : result.namesakes) {
        output.error(L"Warning: " + TextChars::widened(namesake) + L" has the same name for the kernel, "
                     + TextChars::widened(kernel.kernelName())
                     + L", so the boot parameter puts this EDID in front of its monitor too.");
    }
    return ExitCode::success;
}

ExitCode remove(const CommandLine& line, Output& output)
{
    const std::optional<Target> target = chooseTarget(line, output);
    if (!target) {
        return ExitCode::failure;
    }
    const KernelEdidOverride kernel(target->connector);
    const std::wstring file = kernel.firmwareFile().wstring();
    const KernelOverrideProcedure::Firmware result = KernelOverrideProcedure::remove(kernel, Platform::backupFolder());
    if (reportUnkept(result, file, output)) {
        return ExitCode::failure;
    }
    if (result.outcome == KernelOverrideProcedure::Firmware::Outcome::failed) {
        output.error(L"Failed to delete " + file + L": " + systemError(result.error) + L". Nothing was changed.");
        return ExitCode::failure;
    }
    // A missing file is not a failure, and the advice about the boot parameter still follows.
    if (result.outcome == KernelOverrideProcedure::Firmware::Outcome::absent) {
        output.line(L"There is no " + file + L"; nothing was changed.");
    } else {
        reportBackup(result, output);
        output.line(L"Deleted " + file + L".");
    }
    const std::wstring initramfs =
        L" in /etc/default/grub, run update-grub (and update-initramfs -u when the driver loads from the "
        L"initramfs) as root, and reboot.";
    // An empty needed means the parameter should go entirely; otherwise the parameter that current
    // names is replaced by needed.
    output.line(result.needed.empty()
                    ? L"Take " + widened(*result.current) + L" out of GRUB_CMDLINE_LINUX_DEFAULT" + initramfs
                    : L"Replace " + widened(*result.current) + L" with " + widened(result.needed)
                        + L" in GRUB_CMDLINE_LINUX_DEFAULT" + initramfs);
    return ExitCode::success;
}

ExitCode tryOverride(const CommandLine& line, Output& output)
{
    DisplayData data;
    const std::optional<Target> target = chooseTarget(line, data, output);
    if (!target) {
        return ExitCode::failure;
    }
    const KernelEdidOverride kernel(target->connector);
    const KernelOverrideProcedure::Debugfs result = KernelOverrideProcedure::tryOverride(kernel, data);
    // The write's errno is reported through debugfsRefusal, and the command fails.
    if (result.error != 0) {
        output.error(debugfsRefusal(kernel, result.error) + L" Nothing was changed.");
        return ExitCode::failure;
    }
    output.line(L"Set debugfs's edid_override of " + TextChars::widened(kernel.kernelName())
                + L"; it lasts until oskal-cli override reset or the next reboot.");
    // The loaded file is what the kernel's copy should now match.
    reportProbe(kernel, result, target->connector, data, L"the override", output);
    output.line(L"When it works, make it last with oskal-cli override install, or write it with oskal-cli write.");
    return ExitCode::success;
}

ExitCode reset(const CommandLine& line, Output& output)
{
    const std::optional<Target> target = chooseTarget(line, output);
    if (!target) {
        return ExitCode::failure;
    }
    const KernelEdidOverride kernel(target->connector);
    const KernelOverrideProcedure::Debugfs result = KernelOverrideProcedure::reset(kernel);
    if (result.error != 0) {
        output.error(debugfsRefusal(kernel, result.error) + L" Nothing was changed.");
        return ExitCode::failure;
    }
    output.line(L"Cleared debugfs's edid_override of " + TextChars::widened(kernel.kernelName()) + L".");
    // After a reset, the kernel's copy should match the display's EEPROM again.
    reportProbe(kernel, result, target->connector, target->eeprom, L"the display's EEPROM", output);
    return ExitCode::success;
}

// Maps each subcommand word to its handler; OverrideCommand::perform picks the entry.
constexpr OverrideCommand::Action actions[] = {
    {L"show", show}, {L"install", install}, {L"remove", remove}, {L"try", tryOverride}, {L"reset", reset},
};

} // namespace

ExitCode KernelOverride::run(const CommandLine& line, Output& output)
{
    return OverrideCommand::perform(actions, line, output);
}
