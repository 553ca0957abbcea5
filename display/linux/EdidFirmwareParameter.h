#pragma once

#include <optional>
#include <string>
#include <vector>

// The kernel's drm.edid_firmware boot parameter: a comma-separated list of
// [<connector>:]<file>, each file under /lib/firmware. An entry that names a
// connector is for that connector alone; an entry without one is for every
// connector that no entry names. The connectors go without their card
// ("DP-1"), so an entry reaches the connector of that name on every card.
class EdidFirmwareParameter {
public:
    // The parameter the running kernel took from its command line, or
    // nothing when the line has none. Each occurrence replaces what the ones
    // before it set, so the last one counts; drm_kms_helper.edid_firmware,
    // its name before Linux 4.15, counts as well.
    static std::optional<EdidFirmwareParameter> fromCommandLine(const std::string& commandLine);

    // No entry yet, under the name of today's kernels.
    EdidFirmwareParameter();

    // The entry the kernel takes for connector, as written: the first one
    // that names it, else the last one that names none; nothing when no
    // entry applies.
    std::optional<std::string> entryFor(const std::string& connector) const;
    // This parameter with connector's entry made connector:file where the
    // first one naming it stands (further ones, which the kernel never
    // takes, left out), or added at the end.
    EdidFirmwareParameter withEntry(const std::string& connector, const std::string& file) const;
    // This parameter without the entries that name connector.
    EdidFirmwareParameter withoutEntry(const std::string& connector) const;

    bool empty() const;
    // As the command line writes it: "drm.edid_firmware=DP-1:edid/a.bin".
    std::string text() const;

    bool operator==(const EdidFirmwareParameter&) const = default;

private:
    EdidFirmwareParameter(std::string parameterName, const std::string& value);

    std::string name;
    std::vector<std::string> entries;
};
