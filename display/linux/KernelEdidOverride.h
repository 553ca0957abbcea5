#pragma once

#include "display/linux/DrmConnector.h"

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
// The system folders may be moved for tests: OSKAL_FIRMWARE_DIR (for
// /lib/firmware), OSKAL_DEBUGFS_DIR (for /sys/kernel/debug) and
// OSKAL_PROC_CMDLINE (for /proc/cmdline).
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
    // The entry of the running kernel's edid_firmware parameter that applies
    // to the connector, as given; nothing when there is none.
    std::optional<std::string> bootFirmware() const;

    std::filesystem::path firmwareFile() const;
    // What the boot command line needs for firmwareFile().
    std::string kernelParameter() const;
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
