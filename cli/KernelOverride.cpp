#include "cli/KernelOverride.h"

#include "cli/LinuxDisplays.h"
#include "cli/OverrideCommand.h"
#include "data/block/TextChars.h"
#include "display/linux/KernelEdidOverride.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace {

struct Target {
    DrmConnector connector;
    DisplayData eeprom;
};

std::optional<Target> chooseTarget(const CommandLine& line, Output& output)
{
    LinuxDisplays displays;
    const std::optional<std::size_t> index = OverrideCommand::choose(displays, line, output);
    if (!index) {
        return std::nullopt;
    }
    const Oskal::LinuxDisplayImpl& display = displays.linuxDisplay(*index);
    return Target{display.connector(), *display.edid};
}

// The display, and the command line's file checked against its EDID.
std::optional<Target> chooseTarget(const CommandLine& line, DisplayData& data, Output& output)
{
    std::optional<Target> target = chooseTarget(line, output);
    if (target && !OverrideCommand::loadChecked(line, target->eeprom, data, output)) {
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
void probe(const KernelEdidOverride& kernel, const Target& target, Output& output)
{
    if (!kernel.offersHotplugTrigger()) {
        output.line(L"The driver ("
                    + TextChars::widened(target.connector.driver.empty() ? "unknown" : target.connector.driver)
                    + L") cannot be asked to probe the connector: the kernel takes the change when the monitor is "
                      L"next detected; unplug and reconnect it, or turn it off and on.");
        return;
    }
    if (const int error = kernel.triggerHotplug(); error != 0) {
        output.error(L"The driver's trigger_hotplug refused the probe: " + systemError(error)
                     + L"; unplug and reconnect the monitor instead.");
        return;
    }
    output.line(L"Started a probe of " + TextChars::widened(kernel.kernelName())
                + L" through the driver's trigger_hotplug.");
}

void reportKernelCopy(const KernelEdidOverride& kernel, const DisplayData& expected, const std::wstring& expectedName,
                      Output& output)
{
    const DisplayData now(kernel.kernelEdid());
    const bool taken = OverrideCommand::sameEdid(now, expected);
    OverrideCommand::summarise(
        std::wstring(L"The kernel's copy now ") + (taken ? L"is " : L"is not yet ") + expectedName + L":", now, output);
}

ExitCode show(const CommandLine& line, Output& output)
{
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
    if (const int error = kernel.readOverride(debugfs); error != 0) {
        output.line(L"debugfs override: unknown; " + debugfsRefusal(kernel, error));
    } else if (debugfs.empty()) {
        output.line(L"debugfs override: none.");
    } else {
        OverrideCommand::summarise(L"debugfs override:", DisplayData(debugfs), output);
    }
    const std::optional<std::string> boot = kernel.bootFirmware();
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
    if (const int error = kernel.installFirmware(data.bytes); error != 0) {
        output.error(L"Failed to save " + file + L": " + systemError(error)
                     + (error == EACCES ? L"; the firmware folder is root's: run oskal-cli with sudo." : L".")
                     + L" Nothing was changed.");
        return ExitCode::failure;
    }
    output.line(L"Saved the EDID as " + file + L".");
    output.line(L"Add " + TextChars::widened(kernel.kernelParameter())
                + L" to the kernel's command line: in /etc/default/grub, append it to GRUB_CMDLINE_LINUX_DEFAULT, "
                  L"then run update-grub as root and reboot.");
    output.line(L"When the graphics driver loads from the initramfs, the file must be there too: run "
                L"update-initramfs -u before the reboot.");
    output.line(L"(Kernels before 4.15 take drm_kms_helper.edid_firmware= instead of drm.edid_firmware=.)");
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
    const int error = kernel.removeFirmware();
    if (error == ENOENT) {
        output.line(L"There is no " + file + L"; nothing was changed.");
    } else if (error != 0) {
        output.error(L"Failed to delete " + file + L": " + systemError(error) + L". Nothing was changed.");
        return ExitCode::failure;
    } else {
        output.line(L"Deleted " + file + L".");
    }
    output.line(L"Take " + TextChars::widened(kernel.kernelParameter())
                + L" out of GRUB_CMDLINE_LINUX_DEFAULT in /etc/default/grub, run update-grub (and update-initramfs "
                  L"-u when the driver loads from the initramfs) as root, and reboot.");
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
    if (const int error = kernel.writeOverride(data.bytes); error != 0) {
        output.error(debugfsRefusal(kernel, error) + L" Nothing was changed.");
        return ExitCode::failure;
    }
    output.line(L"Set debugfs's edid_override of " + TextChars::widened(kernel.kernelName())
                + L"; it lasts until oskal-cli override reset or the next reboot.");
    probe(kernel, *target, output);
    reportKernelCopy(kernel, data, L"the override", output);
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
    if (const int error = kernel.resetOverride(); error != 0) {
        output.error(debugfsRefusal(kernel, error) + L" Nothing was changed.");
        return ExitCode::failure;
    }
    output.line(L"Cleared debugfs's edid_override of " + TextChars::widened(kernel.kernelName()) + L".");
    probe(kernel, *target, output);
    reportKernelCopy(kernel, target->eeprom, L"the display's EEPROM", output);
    return ExitCode::success;
}

constexpr OverrideCommand::Action actions[] = {
    {L"show", show}, {L"install", install}, {L"remove", remove}, {L"try", tryOverride}, {L"reset", reset},
};

} // namespace

ExitCode KernelOverride::run(const CommandLine& line, Output& output)
{
    return OverrideCommand::perform(actions, line, output);
}
