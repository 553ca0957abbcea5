#pragma once

#include "cli/CommandLine.h"
#include "data/block/DisplayData.h"

#include <functional>

// One of edit's changes, read from its option and value: what it does to an
// EDID. Both reading the value and making the change raise a message for the
// user when they cannot be done.
class EditRequest {
public:
    using Change = std::function<void(DisplayData&)>;

    static Change parse(const CommandLine::Edit& edit);
};
