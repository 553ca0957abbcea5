#pragma once

#include "cli/Output.h"
#include "display/DisplayImpl.h"
#include "display/DisplayList.h"

#include <cstddef>
#include <optional>
#include <string>

// The monitors as the program finds them at start-up, and the one a command
// line names: by its number in display order (from 1, as list shows it) or
// by its product ID.
class DisplayChoice {
public:
    // Fills the list and gives the display that selector names; null after
    // telling standard error why there is none. Raises the program's
    // start-up message when no vendor library could enumerate or no monitor
    // answered.
    static Oskal::DisplayImpl* open(DisplayList& list, const std::optional<std::wstring>& selector, Output& output);
    // The display --display names; without it, the only display. False with
    // what is wrong (the candidates listed when more than one fits).
    static bool choose(const DisplayList& list, const std::optional<std::wstring>& selector, std::size_t& index,
                       std::wstring& problem);
    // Number, vendor, product ID and name, separated by tabs.
    static std::wstring describe(const DisplayList& list, std::size_t index);
};
