#include "data/edits/EditHistory.h"

#include <utility>

void EditHistory::restart(const DisplayData& current)
{
    baseline = current.bytes;
    undoSteps.clear();
    redoSteps.clear();
}

void EditHistory::apply(DisplayDataPtr& current, const DisplayDataPtr& edited)
{
    // The copy is made before anything moves, so that a failed copy leaves
    // the history and current as they were.
    DisplayDataPtr next = edited;
    undoSteps.push_back(std::move(current));
    current = std::move(next);
    redoSteps.clear();
}

bool EditHistory::undo(DisplayDataPtr& current)
{
    return step(undoSteps, redoSteps, current);
}

bool EditHistory::redo(DisplayDataPtr& current)
{
    return step(redoSteps, undoSteps, current);
}

bool EditHistory::modified(const DisplayData& current) const
{
    return current.bytes != baseline;
}

bool EditHistory::step(std::vector<DisplayDataPtr>& from, std::vector<DisplayDataPtr>& to, DisplayDataPtr& current)
{
    if (from.empty()) {
        return false;
    }
    to.push_back(std::move(current));
    current = std::move(from.back());
    from.pop_back();
    return true;
}
