#pragma once

#include "display/DisplayList.h"

#include <cstddef>
#include <optional>
#include <string>

// The monitors as the program finds them at start-up, and the one a command
// line names: by its number in display order (from 1, as list shows it) or
// by its product ID.
class DisplayChoice {
public:
    // Fills the list; false with the program's start-up message when no
    // vendor library could enumerate or no monitor answered.
    static bool open(DisplayList& list, std::wstring& problem);
    // The display --display names; without it, the only display. False with
    // what is wrong (the candidates listed when more than one fits).
    static bool choose(const DisplayList& list, const std::optional<std::wstring>& selector, std::size_t& index,
                       std::wstring& problem);
    // Number, vendor, product ID and name, separated by tabs.
    static std::wstring describe(const DisplayList& list, std::size_t index);
};
