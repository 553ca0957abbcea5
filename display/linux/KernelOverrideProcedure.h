#pragma once

#include "data/block/DisplayData.h"
#include "display/linux/EdidFirmwareParameter.h"
#include "display/linux/KernelEdidOverride.h"

#include <optional>
#include <string>
#include <vector>

// oskal-cli override's steps on Linux: the firmware file and the boot
// parameter that names it, debugfs's edid_override to try an EDID now, and
// the EDID that tells which monitor the connector has.
class KernelOverrideProcedure {
public:
    // The EDID to check an override against: the EEPROM's, or, when that
    // cannot be read (no DDC channel, no answer), the kernel's copy, which
    // still names the product.
    static DisplayData reference(const KernelEdidOverride& kernel, const DisplayData& eeprom);

    struct Firmware {
        enum class Outcome {
            done,
            // Remove found no file: nothing was changed.
            absent,
            // The file there could not be read (error) or saved in the backup
            // folder, so it was left as it was.
            unreadable,
            noBackup,
            // The file could not be written or deleted (error): nothing was
            // changed.
            failed,
        };
        Outcome outcome = Outcome::done;
        int error = 0;
        // The copy of the file that was replaced or deleted; empty when
        // there was none to keep.
        std::wstring backupPath;
        // The boot parameter the command line holds now: the running
        // kernel's, or for remove, when that names no file for the
        // connector, this connector's entry alone.
        std::optional<EdidFirmwareParameter> current;
        // The whole parameter the command line needs from now on; empty
        // when it needs none.
        EdidFirmwareParameter needed;
        // install: the other cards' connectors that the entry reaches too.
        std::vector<std::string> namesakes;
    };

    // Saves data as the connector's firmware file, keeping the file it
    // replaces in backupFolder's overrides folder first.
    static Firmware install(const KernelEdidOverride& kernel, const DisplayData& data,
                            const std::wstring& backupFolder);
    // Deletes the connector's firmware file, keeping it in the backup
    // folder's overrides folder first.
    static Firmware remove(const KernelEdidOverride& kernel, const std::wstring& backupFolder);

    struct Debugfs {
        enum class Probe {
            started,
            // The driver lets no probe be started: the kernel takes the
            // change when the monitor is next detected.
            notOffered,
            // trigger_hotplug refused (probeError).
            refused,
        };
        // 0, or the errno the kernel refused the write with: nothing
        // further was done then.
        int error = 0;
        Probe probe = Probe::notOffered;
        int probeError = 0;
        // The kernel's copy after the probe.
        DisplayData kernelCopy;
    };

    // Puts data in debugfs's edid_override and has the driver probe.
    static Debugfs tryOverride(const KernelEdidOverride& kernel, const DisplayData& data);
    // Clears debugfs's edid_override and has the driver probe.
    static Debugfs reset(const KernelEdidOverride& kernel);
};
