#pragma once

#include "data/collection/EdidGroups.h"
#include "procedures/FindProcedure.h"

#include <cstddef>
#include <string>
#include <vector>

// What a search of a collection found, in find's words, for both front
// ends: the command line prints the words a line each, the window shows
// them in its lists and boxes.
class FindReport {
public:
    // "1 entry", "3 entries".
    static std::wstring counted(std::size_t count, const std::wstring& one, const std::wstring& many);
    // " Left out: 2 of another product, 1 unreadable."; empty when nothing was.
    static std::wstring leftOut(const FindProcedure::Tally& tally);
    // A group's count, name, years, size and preferred mode and, when it
    // was compared with sourceName's EDID ("the display"), how it compares.
    static std::vector<std::wstring> groupCells(const EdidGroups::Group& group, const std::wstring& sourceName);
    // What went into a picked EDID, field by field; sourceRead: whether
    // sourceName's EDID was there to take the fields from.
    static std::vector<std::wstring> pickedLines(const FindProcedure::Pick& picked, const std::wstring& sourceName,
                                                 bool sourceRead);
    // "OSK1234: 6 entries in 3 groups." and what was left out.
    static std::wstring found(const FindProcedure::Outcome& outcome);
    // How far a walk of folder has come: "Reading D:\\edid: 2000 files".
    static std::wstring progress(const std::wstring& folder, const CollectionWalk::Tally& tally);
    // Why an outcome found nothing, searching folder for sourceName; empty
    // when it found something or was cancelled.
    static std::wstring failure(const FindProcedure::Outcome& outcome, const std::wstring& folder,
                                const std::wstring& sourceName);
};
