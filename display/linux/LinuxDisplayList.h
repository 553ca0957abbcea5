#pragma once

#include "display/linux/LinuxDisplayImpl.h"

#include <memory>
#include <string>
#include <vector>

// The displays on the connected DRM connectors, by card number and then
// connector name, each with its EDID as the monitor gave it. The DDC bus of
// every connector is opened before anything is sent on any of them, so that
// a bus that cannot be opened stops the command with nothing sent.
class LinuxDisplayList {
public:
    // False, with the message that ends the command, when the kernel lists
    // no DRM connector or a connector's DDC bus cannot be opened.
    bool refresh(std::wstring& problem);

    // Never null; a connector without a DDC channel is here too.
    std::vector<std::unique_ptr<Oskal::LinuxDisplayImpl>> entries;
};
