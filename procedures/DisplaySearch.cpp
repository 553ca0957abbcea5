#include "procedures/DisplaySearch.h"

void DisplaySearch::run(DisplayList& list)
{
    if (!list.refresh()) {
        throw L"No compatible GPUs found.";
    }
    if (list.entries.empty()) {
        throw L"No compatible displays found.";
    }
}
