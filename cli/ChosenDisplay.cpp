/*
 * Holds the system's display list from construction, plus the index that find chose, which the
 * accessors then use.
 */
#include "cli/ChosenDisplay.h"

#include "cli/DisplayChoice.h"
#include "cli/Platform.h"

#include <optional>

ChosenDisplay::ChosenDisplay()
    : all(Platform::displays())
{
}

bool ChosenDisplay::find(const CommandLine& line, Output& output)
{
    const std::optional<std::size_t> index = DisplayChoice::find(*all, line, output);
    // When no display is chosen, the index falls back to 0, but find returns false.
    chosen = index.value_or(0);
    return index.has_value();
}

Displays& ChosenDisplay::displays() const
{
    return *all;
}

std::size_t ChosenDisplay::index() const
{
    return chosen;
}

Oskal::DisplayImpl& ChosenDisplay::display() const
{
    return all->display(chosen);
}
