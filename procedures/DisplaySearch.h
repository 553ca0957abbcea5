#pragma once

#include "display/DisplayList.h"

#include <cstddef>

// Finding the monitors, as the program does at start-up and the command
// line before a display command.
class DisplaySearch {
public:
    static constexpr wchar_t noGpus[] = L"No compatible GPUs found.";
    static constexpr wchar_t noDisplays[] = L"No compatible displays found.";

    // Fills the list from the back ends. Raises "No compatible GPUs found."
    // when no back end could enumerate, "No compatible displays found." when
    // no monitor answered.
    static void run(DisplayList& list);
    // Raises "No compatible displays found." when count is 0: the one
    // verdict for every way of finding the monitors.
    static void requireDisplays(std::size_t count);
};
