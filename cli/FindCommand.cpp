#include "cli/FindCommand.h"

#include "cli/CollectionWalk.h"
#include "cli/DataFiles.h"
#include "cli/InfoSummary.h"
#include "cli/PrintableText.h"
#include "data/block/TextChars.h"
#include "data/collection/EdidGroups.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/EdidSerial.h"

#if defined(_WIN32) || defined(__linux__)
#include "cli/ChosenDisplay.h"
#include "procedures/BlockTarget.h"
#include "procedures/ReadProcedure.h"

#include <memory>
#endif

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The EDID the search is for: the monitor's as read, or FILE's.
struct Source {
    std::optional<DisplayData> edid;
    // How the lines name it: the display, the file.
    std::wstring name;
};

struct Tally {
    std::size_t taken = 0;
    std::size_t notEdid = 0;
    std::size_t otherProduct = 0;
    std::size_t damaged = 0;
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

std::wstring leftOut(const Tally& tally, const CollectionWalk::Tally& walk)
{
    std::vector<std::wstring> parts;
    const auto add = [&](std::size_t count, const std::wstring& one, const std::wstring& many) {
        if (count > 0) {
            parts.push_back(counted(count, one, many));
        }
    };
    add(tally.damaged, L"damaged (bad header or checksum)", L"damaged (bad header or checksum)");
    add(tally.otherProduct, L"of another product", L"of another product");
    add(tally.notEdid, L"not an EDID", L"not an EDID");
    add(walk.unreadable, L"unreadable", L"unreadable");
    add(walk.linksLeftOut, L"link not followed", L"links not followed");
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

// Number, count, name, year, size, preferred mode, and how it compares.
std::wstring groupLine(std::size_t number, const EdidGroups::Group& group, const Source& source)
{
    const std::optional<EdidBaseSummary> summary = EdidBaseSummary::decode(group.data);
    std::wstring line = std::to_wstring(number) + L"\t" + counted(group.count, L"entry", L"entries");
    const auto year = summary->year ? summary->year : summary->modelYear;
    line += L"\t" + (summary->monitorName ? PrintableText::printable(TextChars::widened(*summary->monitorName)) : L"-");
    line += L"\t" + (year ? std::to_wstring(*year) : L"-");
    line += L"\t" + counted(static_cast<std::size_t>(group.data.size()), L"byte", L"bytes") + L", "
        + counted(static_cast<std::size_t>(summary->extensionCount), L"extension", L"extensions");
    line += L"\t" + (summary->preferredTiming ? InfoSummary::mode(*summary->preferredTiming) : L"-");
    if (source.edid) {
        line += L"\t" + matchText(EdidGroups::compare(*source.edid, group.data), source.name);
    }
    return line;
}

// The picked group's EDID with the monitor's serial in place of the donor's.
ExitCode writePicked(const CommandLine& line, const std::vector<EdidGroups::Group>& groups, const Source& source,
                     Output& output)
{
    if (*line.pick > groups.size()) {
        output.error(L"There is no group " + std::to_wstring(*line.pick) + L"; groups are numbered 1 to "
                     + std::to_wstring(groups.size()) + L".");
        return ExitCode::failure;
    }
    DisplayData picked = groups[*line.pick - 1].data;
    const EdidSerial serial = source.edid ? EdidSerial::readable(*source.edid) : EdidSerial{};
    const bool textPlaced = serial.putInto(picked);
    if (!DataFiles::save(picked, line, output)) {
        return ExitCode::failure;
    }
    const std::wstring unknown = source.edid ? L"; " + source.name + L"'s could not be read."
                                             : L"; give the display or its file to keep its own.";
    output.line(L"Group " + std::to_wstring(*line.pick) + L" written to " + *line.output + L".");
    output.line(serial.number ? L"Serial number: " + std::to_wstring(*serial.number) + L", " + source.name + L"'s own."
                              : L"Serial number: cleared to 0" + unknown);
    if (textPlaced) {
        output.line(serial.text ? L"Serial text: "
                            + PrintableText::printable(TextChars::widened(EdidSerial::shownText(*serial.text))) + L", "
                            + source.name + L"'s own."
                                : L"Serial text: cleared" + unknown);
    }
    return ExitCode::success;
}

} // namespace

ExitCode FindCommand::run(const CommandLine& line, Output& output)
{
    Source source;
    if (!openSource(line, output, source)) {
        return ExitCode::failure;
    }
    std::string productId;
    if (line.productId) {
        // The command line let through only letters and digits.
        std::transform(line.productId->begin(), line.productId->end(), std::back_inserter(productId),
                       [](wchar_t c) { return static_cast<char>(c); });
    } else {
        const std::optional<std::string> id = EdidGroups::productIdOf(*source.edid);
        if (!id) {
            output.error(L"No product ID can be read from " + source.name
                         + L"'s EDID: give it with --product-id, such as --product-id ABC1234.");
            return ExitCode::failure;
        }
        productId = *id;
    }
    EdidGroups groups(productId);
    Tally tally;
    CollectionWalk walk(*line.in, output);
    std::wstring problem;
    const bool walked = walk.run(
        productId,
        [&](const DisplayData& entry) {
            switch (groups.offer(entry)) {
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
            }
        },
        problem);
    output.endProgress();
    if (!walked) {
        output.error(problem);
        return ExitCode::failure;
    }
    const std::wstring id = TextChars::widened(productId);
    if (!walk.tally().layout && tally.notEdid == walk.tally().entries) {
        output.error(L"The folder " + *line.in + L" holds no EDID." + leftOut(tally, walk.tally()));
        return ExitCode::failure;
    }
    const std::vector<EdidGroups::Group> ordered = groups.ordered(source.edid);
    if (ordered.empty()) {
        output.error(L"No entry in " + *line.in + L" has the product ID " + id + L"." + leftOut(tally, walk.tally()));
        return ExitCode::failure;
    }
    output.line(id + L": " + counted(tally.taken, L"entry", L"entries") + L" in "
                + counted(ordered.size(), L"group", L"groups") + L"." + leftOut(tally, walk.tally()));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        output.line(groupLine(i + 1, ordered[i], source));
    }
    return line.pick ? writePicked(line, ordered, source, output) : ExitCode::success;
}
