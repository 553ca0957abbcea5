/*
 * Searches a collection folder for one product ID, turns the walk into counted verdicts and
 * ordered groups, then picks one group with the monitor's unit fields put back. run resolves the
 * ID, feeds every entry of a CollectionWalk to an EdidGroups while tallying each verdict, and maps
 * the walk's result. pick works on that run's Outcome together with the monitor's EDID.
 */
#include "procedures/FindProcedure.h"

namespace {

// Adds one to the tally field for the verdict that EdidGroups::offer gave an entry.
void count(EdidGroups::Verdict verdict, FindProcedure::Tally& tally)
{
    switch (verdict) {
    case EdidGroups::Verdict::taken:
        ++tally.taken;
        break;
    case EdidGroups::Verdict::notEdid:
        ++tally.notEdid;
        break;
    case EdidGroups::Verdict::otherProduct:
        ++tally.otherProduct;
        break;
    case EdidGroups::Verdict::damaged:
        ++tally.damaged;
        break;
    case EdidGroups::Verdict::blocksMissing:
        ++tally.blocksMissing;
        break;
    }
}

// Only a completed walk becomes found; run may still turn that into noEdid or noEntry.
FindProcedure::Result walkResult(CollectionWalk::Result result)
{
    switch (result) {
    case CollectionWalk::Result::folderMissing:
        return FindProcedure::Result::folderMissing;
    case CollectionWalk::Result::notAFolder:
        return FindProcedure::Result::notAFolder;
    case CollectionWalk::Result::stopped:
        return FindProcedure::Result::cancelled;
    case CollectionWalk::Result::walked:
        break;
    }
    return FindProcedure::Result::found;
}

} // namespace

FindProcedure::Outcome FindProcedure::run(const Request& request, const Progress& progress)
{
    Outcome outcome;
    std::optional<std::string> id = request.productId;
    // An ID given in the request wins over the one read from the monitor's EDID.
    if (!id && request.own) {
        id = EdidGroups::productIdOf(*request.own);
    }
    if (!id) {
        outcome.result = Result::noProductId;
        return outcome;
    }
    outcome.productId = *id;
    EdidGroups groups(*id);
    CollectionWalk walk(request.folder);
    const CollectionWalk::Result walked =
        walk.run(*id, [&](const DisplayData& entry, const CollectionWalk::Tally& walkTally) {
            count(groups.offer(entry), outcome.tally);
            // The progress callback's answer goes back to the walk, so false stops it with
            // stopped, which is reported as cancelled.
            return progress(walkTally);
        });
    outcome.tally.walk = walk.tally();
    outcome.result = walkResult(walked);
    // On a failed or cancelled walk the groups are never ordered and stay empty.
    if (outcome.result != Result::found) {
        return outcome;
    }
    outcome.groups = groups.ordered(request.own);
    // noEdid needs every walked entry to be not an EDID, outside the collection's layout (for
    // example, 40 entries with notEdid at 40). Otherwise, having no group gives noEntry.
    if (!outcome.tally.walk.layout && outcome.tally.notEdid == outcome.tally.walk.entries) {
        outcome.result = Result::noEdid;
    } else if (outcome.groups.empty()) {
        outcome.result = Result::noEntry;
    }
    return outcome;
}

std::optional<FindProcedure::Pick> FindProcedure::pick(const Outcome& outcome, std::size_t number,
                                                       const std::optional<DisplayData>& own)
{
    // number counts from 1, so 0 and anything past the last group give nothing.
    if (number < 1 || number > outcome.groups.size()) {
        return std::nullopt;
    }
    Pick picked;
    picked.data = outcome.groups[number - 1].data;
    picked.own = own ? EdidUnitFields::readable(*own) : EdidUnitFields{};
    picked.textPlaced = picked.own.putInto(picked.data);
    // The date is read after putInto, so it reflects the fields just put in.
    picked.date = EdidManufactureDate::read(picked.data);
    return picked;
}
