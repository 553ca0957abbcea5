#pragma once

#include "display/linux/DrmConnector.h"

#include <vector>

// The DRM connectors of every card under /sys/class/drm, whichever driver
// runs the card.
class DrmConnectors {
public:
    // Every connector, connected or not, by card number and then name.
    static std::vector<DrmConnector> list();
};
