/*
 * Turns FindProcedure's tallies, groups, picks and outcomes into English for both front ends.
 * counted supplies the number-and-noun pieces that leftOut, groupCells and found build on. leftOut
 * is appended to the found line and to the noEdid and noEntry failures, so each of those ends with
 * what was left out. All text is wide, and narrow product IDs and monitor names are widened
 * through TextChars.
 */
#include "procedures/FindReport.h"

#include "data/block/PrintableText.h"
#include "data/block/TextChars.h"
#include "data/edid/EdidBaseSummary.h"
#include "procedures/SummaryLines.h"

#include <optional>

namespace {

std::wstring matchText(EdidGroups::Match match, const std::wstring& sourceName)
{
    // The match picks the wording; nothingReadable falls through to the return after the switch.
    switch (match) {
    case EdidGroups::Match::equal:
        return L"matches " + sourceName + L"'s readable blocks";
    case EdidGroups::Match::differs:
        return L"differs from " + sourceName + L"'s readable blocks";
    case EdidGroups::Match::nothingReadable:
        break;
    }
    return L"no readable block in " + sourceName + L"'s EDID";
}

std::wstring yearsText(const EdidGroups::Group& group)
{
    const std::wstring first = std::to_wstring(group.firstYear);
    // A single year prints alone, and a span prints as first-last, for example 2019-2021.
    return group.firstYear == group.lastYear ? first : first + L"-" + std::to_wstring(group.lastYear);
}

std::wstring dateText(const EdidManufactureDate& date)
{
    const std::wstring year = std::to_wstring(date.year);
    // The model-year marker is tested first. Then noWeek prints the bare year, and any other week
    // prints like "week 12 of 2020".
    if (date.week == EdidManufactureDate::modelYearWeek) {
        return L"model year " + year;
    }
    return date.week == EdidManufactureDate::noWeek ? year : L"week " + std::to_wstring(date.week) + L" of " + year;
}

}

std::wstring FindReport::counted(std::size_t count, const std::wstring& one, const std::wstring& many)
{
    // No plural rule is applied; the caller supplies both forms, and only a count of exactly 1
    // takes the singular, so 0 reads "0 entries".
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

std::wstring FindReport::leftOut(const FindProcedure::Tally& tally)
{
    std::vector<std::wstring> parts;
    // Zero counts are skipped, so only the reasons that occurred appear, in the fixed order below.
    const auto add = [&](std::size_t count, const std::wstring& one, const std::wstring& many) {
        if (count > 0) {
            parts.push_back(counted(count, one, many));
        }
    };
    // Several reasons use the same words for one and many, because they read as descriptions after
    // the count.
    add(tally.damaged, L"damaged (bad header or checksum)", L"damaged (bad header or checksum)");
    add(tally.blocksMissing, L"damaged (blocks missing)", L"damaged (blocks missing)");
    add(tally.otherProduct, L"of another product", L"of another product");
    add(tally.notEdid, L"not an EDID", L"not an EDID");
    add(tally.walk.unreadable, L"unreadable", L"unreadable");
    add(tally.walk.linksLeftOut, L"link not followed", L"links not followed");
    if (parts.empty()) {
        return {};
    }
    // The leading space lets the text be appended straight after a sentence's full stop.
    std::wstring text = L" Left out: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A comma and space go only between parts, never before the first.
        text += (i == 0 ? L"" : L", ") + parts[i];
    }
    return text + L".";
}

// Count, name, years, size, preferred mode, and how it compares.
std::vector<std::wstring> FindReport::groupCells(const EdidGroups::Group& group, const std::wstring& sourceName)
{
    const std::optional<EdidBaseSummary> summary = EdidBaseSummary::decode(group.data);
    // The monitor name is made printable before it is shown, and a missing name or preferred
    // timing shows as a dash.
    std::vector<std::wstring> cells{
        counted(group.count, L"entry", L"entries"),
        summary->monitorName ? PrintableText::printable(TextChars::widened(*summary->monitorName)) : L"-",
        yearsText(group),
        counted(static_cast<std::size_t>(group.data.size()), L"byte", L"bytes") + L", "
            + counted(static_cast<std::size_t>(summary->extensionCount), L"extension", L"extensions"),
        summary->preferredTiming ? SummaryLines::mode(*summary->preferredTiming) : L"-"};
    // The comparison cell is added only when the group was compared, so a row has five or six
    // cells.
    if (group.match) {
        cells.push_back(matchText(*group.match, sourceName));
    }
    return cells;
}

std::vector<std::wstring> FindReport::pickedLines(const FindProcedure::Pick& picked, const std::wstring& sourceName,
                                                  bool sourceRead)
{
    // A kept field ends with own, and a cleared one with unknown. The wording of unknown depends
    // on whether the source's EDID was read or never given.
    const std::wstring own = L", " + sourceName + L"'s own.";
    const std::wstring unknown =
        sourceRead ? L"; " + sourceName + L"'s could not be read." : L"; give the display or its file to keep its own.";
    std::vector<std::wstring> lines;
    lines.push_back(picked.own.number ? L"Serial number: " + std::to_wstring(*picked.own.number) + own
                                      : L"Serial number: cleared to 0" + unknown);
    // The serial text line appears only when the EDID has a descriptor to hold it.
    if (picked.textPlaced) {
        lines.push_back(
            picked.own.text ? L"Serial text: "
                    + PrintableText::printable(TextChars::widened(EdidUnitFields::shownText(*picked.own.text))) + own
                            : L"Serial text: cleared" + unknown);
    }
    // Without the monitor's date, picked.date (read after the fields went in) gives the group's
    // year.
    lines.push_back(picked.own.date
                        ? L"Made: " + dateText(*picked.own.date) + own
                        : L"Made: " + dateText(picked.date) + L", the group's year, week cleared" + unknown);
    return lines;
}

std::wstring FindReport::found(const FindProcedure::Outcome& outcome)
{
    // The count is tally.taken, meaning the entries grouped, not every file walked.
    return TextChars::widened(outcome.productId) + L": " + counted(outcome.tally.taken, L"entry", L"entries") + L" in "
        + counted(outcome.groups.size(), L"group", L"groups") + L"." + leftOut(outcome.tally);
}

std::wstring FindReport::progress(const std::wstring& folder, const CollectionWalk::Tally& tally)
{
    // Counts entries walked so far, whether or not they are EDIDs.
    return L"Reading " + folder + L": " + std::to_wstring(tally.entries) + L" files";
}

std::wstring FindReport::failure(const FindProcedure::Outcome& outcome, const std::wstring& folder,
                                 const std::wstring& sourceName)
{
    switch (outcome.result) {
    case FindProcedure::Result::found:
    // found and cancelled get no message, through the empty return after the switch.
    case FindProcedure::Result::cancelled:
        break;
    case FindProcedure::Result::noProductId:
        return L"No product ID can be read from " + sourceName
            + L"'s EDID: give it with --product-id, such as --product-id ABC1234.";
    case FindProcedure::Result::folderMissing:
        return L"The folder " + folder + L" does not exist.";
    case FindProcedure::Result::notAFolder:
        return folder + L" is not a folder.";
    case FindProcedure::Result::noEdid:
        return L"The folder " + folder + L" holds no EDID." + leftOut(outcome.tally);
    case FindProcedure::Result::noEntry:
        return L"No entry in " + folder + L" has the product ID " + TextChars::widened(outcome.productId) + L"."
            + leftOut(outcome.tally);
    }
    return {};
}
