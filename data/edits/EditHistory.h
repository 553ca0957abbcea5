#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"

#include <cstdint>
#include <vector>

// The steps edits made to data as they were read or loaded: the data each
// edit replaced, for undo, and the data each undo took away, for redo. The
// current data stay with their holder, which hands them to each call; every
// step is a copy of its own, so that a repair made in place on the current
// data never reaches a step.
class EditHistory {
public:
    // Starts over from current, the data as read or loaded: nothing to undo
    // or redo, and nothing modified.
    void restart(const DisplayData& current);
    // edited becomes current as one step; the data it replaces are what
    // undo gives back, and what was undone can no longer be redone.
    void apply(DisplayDataPtr& current, const DisplayDataPtr& edited);
    // Gives current the data before the last step, keeping current for
    // redo; false, with current untouched, when no step is left.
    bool undo(DisplayDataPtr& current);
    // Gives current the data the last undo took away, keeping current for
    // undo; false, with current untouched, when nothing was undone.
    bool redo(DisplayDataPtr& current);
    // Whether current differ in any byte from the data as read or loaded,
    // however many steps lie between them.
    bool modified(const DisplayData& current) const;

private:
    // Moves current to the top of to and the top of from into current.
    static bool step(std::vector<DisplayDataPtr>& from, std::vector<DisplayDataPtr>& to, DisplayDataPtr& current);

    std::vector<std::uint8_t> baseline;
    // The most recent step last.
    std::vector<DisplayDataPtr> undoSteps;
    std::vector<DisplayDataPtr> redoSteps;
};
