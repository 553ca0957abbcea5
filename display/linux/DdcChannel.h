#pragma once

#include "display/linux/I2cBus.h"

#include <memory>
#include <string>

// How a connector's monitor is reached: the open bus of its DDC channel, or
// why the connector has none that Oskal may use.
struct DdcChannel {
    // Null when the connector cannot be read or written.
    std::shared_ptr<I2cBus> bus;
    // list's column for a connector without a bus: "no DDC channel",
    // "i2c-dev not loaded", "no permission".
    std::wstring state;
    // Why there is no bus, as a sentence that ends a command; empty with a bus.
    std::wstring problem;
    // True when the connector has a channel whose device is missing or
    // refused, which the user can mend.
    bool blocked = false;
    // How the channel was found where no link names it, for --verbose.
    std::wstring route;
};
