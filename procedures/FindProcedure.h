#pragma once

#include "data/block/DisplayData.h"
#include "data/collection/EdidGroups.h"
#include "data/edid/EdidManufactureDate.h"
#include "data/edid/EdidUnitFields.h"
#include "procedures/CollectionWalk.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Finding a monitor's factory EDID in a local copy of an EDID collection,
// as both front ends run it: walk the collection for the product, group
// what it holds, and take one group with the monitor's own unit fields put
// back.
class FindProcedure {
public:
    struct Request {
        // The collection's folder.
        std::wstring folder;
        // Given by the user, in EdidProductId's form; when nothing, the
        // monitor's EDID gives it.
        std::optional<std::string> productId;
        // The monitor's EDID as it reads now, or a file of it; nothing when
        // only the product ID is known.
        std::optional<DisplayData> own;
    };

    enum class Result {
        found,
        // Neither the request nor the monitor's EDID gives a product ID.
        noProductId,
        folderMissing,
        notAFolder,
        // A tree outside the collection's layout in which no file is an EDID.
        noEdid,
        // No sound EDID of the product.
        noEntry,
        cancelled,
    };

    struct Tally {
        std::size_t taken = 0;
        std::size_t notEdid = 0;
        std::size_t otherProduct = 0;
        std::size_t damaged = 0;
        std::size_t blocksMissing = 0;
        CollectionWalk::Tally walk;
    };

    struct Outcome {
        Result result = Result::found;
        std::string productId;
        Tally tally;
        // The group most like own first, then the larger ones.
        std::vector<EdidGroups::Group> groups;
    };

    // Told after every file read, with the walk's tally so far; false
    // cancels the walk.
    using Progress = std::function<bool(const CollectionWalk::Tally& tally)>;

    static Outcome run(const Request& request, const Progress& progress);

    struct Pick {
        // The group's EDID with the unit fields put in and the checksums fixed.
        DisplayData data;
        // The monitor's own fields that went in; what is missing here could
        // not be trusted (or there was no monitor's EDID) and was cleared:
        // the number to 0, the text emptied, the week cleared under the
        // group's year.
        EdidUnitFields own;
        // Whether the group's EDID has a serial-number descriptor for a text.
        bool textPlaced = false;
        // What the EDID now says of when it was made.
        EdidManufactureDate date;
    };

    // Group number (from 1) of outcome's groups, for own; nothing when there
    // is no such group.
    static std::optional<Pick> pick(const Outcome& outcome, std::size_t number, const std::optional<DisplayData>& own);
};
