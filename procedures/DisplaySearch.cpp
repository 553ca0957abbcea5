#include "procedures/DisplaySearch.h"

void DisplaySearch::run(DisplayList& list)
{
    if (!list.refresh()) {
        throw noGpus;
    }
    if (list.entries.empty()) {
        throw noDisplays;
    }
}
