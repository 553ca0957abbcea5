/*
 * Builds the override steps on KernelEdidOverride. install and remove first save the firmware file
 * that is there, and change the file only after that succeeds. They then work out the boot
 * parameter the command line has and the one it needs. tryOverride and reset write debugfs's
 * edid_override, start a probe where the driver offers one, and read back the kernel's copy.
 */
#include "display/linux/KernelOverrideProcedure.h"

#include "data/files/OverrideBackup.h"

#include <cerrno>

namespace {

using Firmware = KernelOverrideProcedure::Firmware;
using Debugfs = KernelOverrideProcedure::Debugfs;

// The firmware file there now, saved before it goes; a file of the same
// bytes as its successor needs no copy.
Firmware keepFirmware(const KernelEdidOverride& kernel, const KernelEdidOverride::Bytes& successor,
                      const std::wstring& backupFolder)
{
    Firmware result;
    KernelEdidOverride::Bytes there;
    // ENOENT means there is no file, reported as absent with error 0; any other errno leaves the
    // file untouched as unreadable.
    if (const int error = kernel.readFirmware(there); error != 0) {
        result.outcome = error == ENOENT ? Firmware::Outcome::absent : Firmware::Outcome::unreadable;
        result.error = error == ENOENT ? 0 : error;
        return result;
    }
    // When the file already holds the successor's bytes, no backup is made and outcome stays done
    // with an empty backupPath; for remove the successor is empty.
    if (there != successor && !OverrideBackup::save(DisplayData(there), backupFolder, result.backupPath)) {
        result.outcome = Firmware::Outcome::noBackup;
    }
    return result;
}

// Whether the file may go: it was saved, needed no copy or is not there.
bool kept(const Firmware& result)
{
    return result.outcome == Firmware::Outcome::done || result.outcome == Firmware::Outcome::absent;
}

Debugfs probe(const KernelEdidOverride& kernel, int writeError)
{
    Debugfs result;
    result.error = writeError;
    // A refused write skips both the probe and the read-back, so probe stays notOffered and
    // kernelCopy stays empty.
    if (writeError != 0) {
        return result;
    }
    if (kernel.offersHotplugTrigger()) {
        result.probeError = kernel.triggerHotplug();
        result.probe = result.probeError == 0 ? Debugfs::Probe::started : Debugfs::Probe::refused;
    }
    // Read even when no probe was started or the probe was refused, so the caller sees what the
    // kernel holds now.
    result.kernelCopy = DisplayData(kernel.kernelEdid());
    return result;
}

} // namespace

DisplayData KernelOverrideProcedure::reference(const KernelEdidOverride& kernel, const DisplayData& eeprom)
{
    return eeprom.bytes.empty() ? DisplayData(kernel.kernelEdid()) : eeprom;
}

KernelOverrideProcedure::Firmware KernelOverrideProcedure::install(const KernelEdidOverride& kernel,
                                                                   const DisplayData& data,
                                                                   const std::wstring& backupFolder)
{
    Firmware result = keepFirmware(kernel, data.bytes, backupFolder);
    if (!kept(result)) {
        return result;
    }
    // absent becomes done here, since the file is about to be written.
    result.outcome = Firmware::Outcome::done;
    if (const int error = kernel.installFirmware(data.bytes); error != 0) {
        result.outcome = Firmware::Outcome::failed;
        result.error = error;
        return result;
    }
    result.current = kernel.bootParameter();
    // Without a running parameter, an empty one gets this connector's entry, for example DP-1 with
    // edid/oskal-DP-1.bin.
    result.needed =
        result.current.value_or(EdidFirmwareParameter()).withEntry(kernel.kernelName(), kernel.firmwareName());
    result.namesakes = kernel.namesakes();
    return result;
}

KernelOverrideProcedure::Firmware KernelOverrideProcedure::remove(const KernelEdidOverride& kernel,
                                                                  const std::wstring& backupFolder)
{
    Firmware result = keepFirmware(kernel, {}, backupFolder);
    if (!kept(result)) {
        return result;
    }
    // An absent file needs no deleting, but the parameter is still worked out below so that a boot
    // entry left behind can be dropped.
    if (result.outcome == Firmware::Outcome::done) {
        if (const int error = kernel.removeFirmware(); error != 0) {
            result.outcome = Firmware::Outcome::failed;
            result.error = error;
            return result;
        }
    }
    const std::string name = kernel.kernelName();
    std::optional<EdidFirmwareParameter> running = kernel.bootParameter();
    // Removing the entry changes the parameter only when it holds one for this connector.
    const bool namesThisOne = running && running->withoutEntry(name) != *running;
    result.current = namesThisOne ? *running : EdidFirmwareParameter().withEntry(name, kernel.firmwareName());
    result.needed = result.current->withoutEntry(name);
    return result;
}

KernelOverrideProcedure::Debugfs KernelOverrideProcedure::tryOverride(const KernelEdidOverride& kernel,
                                                                      const DisplayData& data)
{
    // The write comes first; probe goes further only when it returned 0.
    return probe(kernel, kernel.writeOverride(data.bytes));
}

KernelOverrideProcedure::Debugfs KernelOverrideProcedure::reset(const KernelEdidOverride& kernel)
{
    return probe(kernel, kernel.resetOverride());
}
