#pragma once

#include <optional>
#include <string>

// A DRM connector as /sys/class/drm shows it.
struct DrmConnector {
    int card = 0;
    // The kernel's name, card prefix included: "card0-DP-1".
    std::string name;
    // The card's kernel driver, as its device/driver link names it ("amdgpu",
    // "i915", "nouveau", "nvidia"); empty when there is no link.
    std::string driver;
    bool connected = false;
    // N of the I2C adapter that carries the connector's DDC channel, as the
    // connector's links name it or, for a driver that links none, as the
    // kernel's copy of the EDID finds it or found it before (see
    // DdcChannelSearch); none for a DisplayPort MST stream or a driver that
    // exposes no adapter.
    std::optional<int> adapter;
};
