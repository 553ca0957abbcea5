#pragma once

#include <optional>
#include <string>

// The DDC channels that the kernel's EDID once found for connectors whose
// driver links none (nvidia-drm), kept in the file ddc-channels of the
// tool's state folder. After a write the kernel keeps its old copy until the
// monitor is reconnected, an override stands in front of the monitor's own,
// and a damaged base block gives the kernel none: the copy then matches no
// adapter, and only what was found before still names the channel, so that
// the backup can go back.
class RememberedChannels {
public:
    // Where a connector's channel was: the card's PCI function and the
    // adapter's name, never its number, which changes from boot to boot.
    struct Channel {
        std::string cardFunction;
        std::string adapterName;

        bool operator==(const Channel&) const = default;
    };

    // The channel remembered for the connector ("card1-DP-1"); none when
    // none is, or the state folder is not known.
    static std::optional<Channel> find(const std::string& connector);
    // Remembers channel for the connector, in place of what was; false,
    // with the reason as a sentence, when the file cannot be written.
    static bool keep(const std::string& connector, const Channel& channel, std::wstring& problem);

private:
    static bool locate(std::wstring& file);
};
