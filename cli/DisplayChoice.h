#pragma once

#include "cli/CommandLine.h"
#include "cli/Displays.h"
#include "cli/Output.h"

#include <cstddef>
#include <optional>
#include <string>

// The monitors as the program finds them, and the one a command line names:
// by its number in the system's order (from 1, as list shows it), by the
// system's own name for it, or by its product ID.
class DisplayChoice {
public:
    // Looks for the displays; false with the message that ends the command
    // when none can be used; raises DisplaySearch's message when none was
    // found.
    static bool open(Displays& displays, std::wstring& problem);
    // The display --display names; without it, the only display. False with
    // what is wrong (the candidates listed when more than one fits).
    static bool choose(const Displays& displays, const std::optional<std::wstring>& selector, std::size_t& index,
                       std::wstring& problem);
    // The number and the system's columns, separated by tabs.
    static std::wstring describe(const Displays& displays, std::size_t index);
    // With --verbose, how the displays are reached, to standard error.
    static void showNotes(const Displays& displays, const CommandLine& line, Output& output);
    // The display a reading or writing command works on, found and chosen;
    // nothing, after standard error was told why, when there is none to use.
    static std::optional<std::size_t> find(Displays& displays, const CommandLine& line, Output& output);
};
