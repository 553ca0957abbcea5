#pragma once

#include "display/linux/DrmConnector.h"
#include "display/linux/EdidFirmwareParameter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The kernel's two ways of putting an EDID in front of a connector's
// monitor: a firmware file that the drm module loads when the driver starts
// (drm.edid_firmware=), and debugfs's edid_override, which the driver takes
// at the connector's next probe. Failures come back as errno values, since
// the cause (no debugfs, lockdown, an EDID refused) is what the user acts on.
// A tree configured with the tests builds it so that the environment may move
// the system's folders: OSKAL_FIRMWARE_DIR (for /lib/firmware),
// OSKAL_DEBUGFS_DIR (for /sys/kernel/debug) and OSKAL_PROC_CMDLINE (for
// /proc/cmdline); a released build always uses the system's own.
class KernelEdidOverride {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit KernelEdidOverride(DrmConnector drmConnector);

    // The connector as the kernel parameter and debugfs name it: "DP-1" for
    // card0-DP-1.
    std::string kernelName() const;
    // What the kernel itself uses now (the connector's edid in sysfs); empty
    // when it has none.
    Bytes kernelEdid() const;
    // The debugfs override as it reads back (empty when none is set); the
    // errno when debugfs cannot be read.
    int readOverride(Bytes& bytes) const;
    // The running kernel's edid_firmware parameter; nothing when it was
    // started without one.
    std::optional<EdidFirmwareParameter> bootParameter() const;
    // The other cards' connectors (card1-DP-1) of the same kernelName(),
    // which the boot parameter's entry for this one reaches too.
    std::vector<std::string> namesakes() const;

    std::filesystem::path firmwareFile() const;
    // firmwareFile() as the boot parameter names it: "edid/oskal-DP-1.bin".
    std::string firmwareName() const;
    // The firmware file's bytes; 0, ENOENT when there is none, or the errno.
    int readFirmware(Bytes& bytes) const;
    // Replaces firmwareFile() with bytes in one step; 0 or the errno.
    int installFirmware(const Bytes& bytes) const;
    // 0, ENOENT when there is no file, or the errno.
    int removeFirmware() const;

    // 0, or the errno the kernel refused the write with.
    int writeOverride(const Bytes& bytes) const;
    int resetOverride() const;
    // Only some drivers (amdgpu) let a probe be started from debugfs.
    bool offersHotplugTrigger() const;
    int triggerHotplug() const;

private:
    std::filesystem::path debugfsFolder() const;

    DrmConnector connector;
};
