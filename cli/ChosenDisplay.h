#pragma once

#include "cli/CommandLine.h"
#include "cli/Displays.h"
#include "cli/Output.h"
#include "display/DisplayImpl.h"

#include <cstddef>
#include <memory>

// This system's displays and the one a reading or writing command works on,
// which stays usable as long as the holder lives.
class ChosenDisplay {
public:
    ChosenDisplay();

    // Looks for the displays and chooses the one the command line names;
    // false, after standard error was told why, when there is none to use.
    bool find(const CommandLine& line, Output& output);

    Displays& displays() const;
    std::size_t index() const;
    Oskal::DisplayImpl& display() const;

private:
    std::unique_ptr<Displays> all;
    std::size_t chosen = 0;
};
