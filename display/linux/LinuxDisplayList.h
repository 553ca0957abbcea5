#pragma once

#include "display/linux/LinuxDisplayImpl.h"

#include <memory>
#include <string>
#include <vector>

// The displays on the connected DRM connectors, by card number and then
// connector name, each with its EDID as the monitor gave it. The DDC bus of
// every connector is opened before an EDID is read from any of them. Each
// connector stands on its own: one whose bus is missing or refused is listed
// with the reason, and the others work.
class LinuxDisplayList {
public:
    // False, with the message that ends the command, when the kernel lists
    // no DRM connector, or when no connected connector can be reached and
    // the bus of one of them cannot be opened.
    bool refresh(std::wstring& problem);

    // Never null; a connector that cannot be reached is here too.
    std::vector<std::unique_ptr<Oskal::LinuxDisplayImpl>> entries;
};
