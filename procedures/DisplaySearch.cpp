/*
 * Fills the display list and raises the header's messages when no GPU or monitor answers.
 */
#include "procedures/DisplaySearch.h"

void DisplaySearch::run(DisplayList& list)
{
    if (!list.refresh()) {
        throw noGpus;
    }
    requireDisplays(list.entries.size());
}

void DisplaySearch::requireDisplays(std::size_t count)
{
    if (count == 0) {
        throw noDisplays;
    }
}
