#include "cli/FindCommand.h"

#include "cli/DataFiles.h"
#include "cli/InfoSummary.h"
#include "data/block/PrintableText.h"
#include "data/block/TextChars.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/EdidProductId.h"
#include "procedures/FindProcedure.h"

#if defined(_WIN32) || defined(__linux__)
#include "cli/ChosenDisplay.h"
#include "procedures/BlockTarget.h"
#include "procedures/ReadProcedure.h"

#include <memory>
#endif

#include <optional>
#include <string>
#include <vector>

namespace {

// A progress line for every so many files: often enough to see it move,
// rarely enough to cost nothing.
constexpr std::size_t progressStep = 1000;

// The EDID the search is for: the monitor's as read, or FILE's.
struct Source {
    std::optional<DisplayData> edid;
    // How the lines name it: the display, the file.
    std::wstring name;
};

std::wstring counted(std::size_t count, const std::wstring& one, const std::wstring& many)
{
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

#if defined(_WIN32) || defined(__linux__)
// The monitor's EDID as it reads now, damaged or not.
bool readDisplay(const CommandLine& line, Output& output, Source& source)
{
    ChosenDisplay chosen;
    if (!chosen.find(line, output)) {
        return false;
    }
    DisplayDataPtr data(std::make_unique<DisplayData>());
    ReadProcedure::readInto(chosen.display(), BlockTarget::edid, data);
    source = {*data, L"the display"};
    return true;
}
#endif

bool openSource(const CommandLine& line, Output& output, Source& source)
{
#if defined(_WIN32) || defined(__linux__)
    if (line.display) {
        return readDisplay(line, output, source);
    }
#endif
    if (line.files.empty()) {
        return true;
    }
    DisplayData data;
    if (!DataFiles::load(line.files.front(), data, output)) {
        return false;
    }
    source = {data, L"the file"};
    return true;
}

std::wstring leftOut(const FindProcedure::Tally& tally)
{
    std::vector<std::wstring> parts;
    const auto add = [&](std::size_t count, const std::wstring& one, const std::wstring& many) {
        if (count > 0) {
            parts.push_back(counted(count, one, many));
        }
    };
    add(tally.damaged, L"damaged (bad header or checksum)", L"damaged (bad header or checksum)");
    add(tally.blocksMissing, L"damaged (blocks missing)", L"damaged (blocks missing)");
    add(tally.otherProduct, L"of another product", L"of another product");
    add(tally.notEdid, L"not an EDID", L"not an EDID");
    add(tally.walk.unreadable, L"unreadable", L"unreadable");
    add(tally.walk.linksLeftOut, L"link not followed", L"links not followed");
    if (parts.empty()) {
        return {};
    }
    std::wstring text = L" Left out: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? L"" : L", ") + parts[i];
    }
    return text + L".";
}

std::wstring matchText(EdidGroups::Match match, const std::wstring& sourceName)
{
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
    return group.firstYear == group.lastYear ? first : first + L"-" + std::to_wstring(group.lastYear);
}

// Number, count, name, years, size, preferred mode, and how it compares.
std::wstring groupLine(std::size_t number, const EdidGroups::Group& group, const Source& source)
{
    const std::optional<EdidBaseSummary> summary = EdidBaseSummary::decode(group.data);
    std::wstring line = std::to_wstring(number) + L"\t" + counted(group.count, L"entry", L"entries");
    line += L"\t" + (summary->monitorName ? PrintableText::printable(TextChars::widened(*summary->monitorName)) : L"-");
    line += L"\t" + yearsText(group);
    line += L"\t" + counted(static_cast<std::size_t>(group.data.size()), L"byte", L"bytes") + L", "
        + counted(static_cast<std::size_t>(summary->extensionCount), L"extension", L"extensions");
    line += L"\t" + (summary->preferredTiming ? InfoSummary::mode(*summary->preferredTiming) : L"-");
    if (group.match) {
        line += L"\t" + matchText(*group.match, source.name);
    }
    return line;
}

std::wstring dateText(const EdidManufactureDate& date)
{
    const std::wstring year = std::to_wstring(date.year);
    if (date.week == EdidManufactureDate::modelYearWeek) {
        return L"model year " + year;
    }
    return date.week == EdidManufactureDate::noWeek ? year : L"week " + std::to_wstring(date.week) + L" of " + year;
}

// What went into the picked EDID, field by field.
void showPicked(const FindProcedure::Pick& picked, const Source& source, Output& output)
{
    const std::wstring own = L", " + source.name + L"'s own.";
    const std::wstring unknown = source.edid ? L"; " + source.name + L"'s could not be read."
                                             : L"; give the display or its file to keep its own.";
    output.line(picked.own.number ? L"Serial number: " + std::to_wstring(*picked.own.number) + own
                                  : L"Serial number: cleared to 0" + unknown);
    if (picked.textPlaced) {
        output.line(picked.own.text ? L"Serial text: "
                            + PrintableText::printable(TextChars::widened(EdidUnitFields::shownText(*picked.own.text)))
                            + own
                                    : L"Serial text: cleared" + unknown);
    }
    output.line(picked.own.date ? L"Made: " + dateText(*picked.own.date) + own
                                : L"Made: " + dateText(picked.date) + L", the group's year, week cleared" + unknown);
}

// The picked group's EDID with the monitor's unit fields in place of the donor's.
ExitCode writePicked(const CommandLine& line, const FindProcedure::Outcome& outcome, const Source& source,
                     Output& output)
{
    const std::optional<FindProcedure::Pick> picked = FindProcedure::pick(outcome, *line.pick, source.edid);
    if (!picked) {
        output.error(L"There is no group " + std::to_wstring(*line.pick) + L"; groups are numbered 1 to "
                     + std::to_wstring(outcome.groups.size()) + L".");
        return ExitCode::failure;
    }
    if (!DataFiles::save(picked->data, line, output)) {
        return ExitCode::failure;
    }
    output.line(L"Group " + std::to_wstring(*line.pick) + L" written to " + *line.output + L".");
    showPicked(*picked, source, output);
    return ExitCode::success;
}

// The error line of an outcome that found nothing; empty for one that did.
std::wstring failureText(const FindProcedure::Outcome& outcome, const CommandLine& line, const Source& source)
{
    switch (outcome.result) {
    case FindProcedure::Result::found:
    case FindProcedure::Result::cancelled:
        break;
    case FindProcedure::Result::noProductId:
        return L"No product ID can be read from " + source.name
            + L"'s EDID: give it with --product-id, such as --product-id ABC1234.";
    case FindProcedure::Result::folderMissing:
        return L"The folder " + *line.in + L" does not exist.";
    case FindProcedure::Result::notAFolder:
        return *line.in + L" is not a folder.";
    case FindProcedure::Result::noEdid:
        return L"The folder " + *line.in + L" holds no EDID." + leftOut(outcome.tally);
    case FindProcedure::Result::noEntry:
        return L"No entry in " + *line.in + L" has the product ID " + TextChars::widened(outcome.productId) + L"."
            + leftOut(outcome.tally);
    }
    return {};
}

} // namespace

ExitCode FindCommand::run(const CommandLine& line, Output& output)
{
    Source source;
    if (!openSource(line, output, source)) {
        return ExitCode::failure;
    }
    FindProcedure::Request request{*line.in, std::nullopt, source.edid};
    if (line.productId) {
        // The command line let through only the product ID's own form.
        request.productId = EdidProductId::parse(*line.productId);
    }
    const FindProcedure::Outcome outcome = FindProcedure::run(request, [&](const CollectionWalk::Tally& tally) {
        // The collection's layout is read at once; only a whole tree takes long.
        if (!tally.layout && tally.entries % progressStep == 0) {
            output.progress(L"Reading " + *line.in + L": " + std::to_wstring(tally.entries) + L" files");
        }
        return true;
    });
    output.endProgress();
    if (outcome.result != FindProcedure::Result::found) {
        output.error(failureText(outcome, line, source));
        return ExitCode::failure;
    }
    output.line(TextChars::widened(outcome.productId) + L": " + counted(outcome.tally.taken, L"entry", L"entries")
                + L" in " + counted(outcome.groups.size(), L"group", L"groups") + L"." + leftOut(outcome.tally));
    for (std::size_t i = 0; i < outcome.groups.size(); ++i) {
        output.line(groupLine(i + 1, outcome.groups[i], source));
    }
    return line.pick ? writePicked(line, outcome, source, output) : ExitCode::success;
}
