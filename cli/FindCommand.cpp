#include "cli/FindCommand.h"

#include "cli/DataFiles.h"
#include "data/edid/EdidProductId.h"
#include "procedures/FindProcedure.h"
#include "procedures/FindReport.h"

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

// Number, then the group's cells.
std::wstring groupLine(std::size_t number, const EdidGroups::Group& group, const Source& source)
{
    std::wstring line = std::to_wstring(number);
    for (const std::wstring& cell : FindReport::groupCells(group, source.name)) {
        line += L"\t" + cell;
    }
    return line;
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
    for (const std::wstring& pickedLine : FindReport::pickedLines(*picked, source.name, source.edid.has_value())) {
        output.line(pickedLine);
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
    FindProcedure::Request request{*line.in, std::nullopt, source.edid};
    if (line.productId) {
        // The command line let through only the product ID's own form.
        request.productId = EdidProductId::parse(*line.productId);
    }
    const FindProcedure::Outcome outcome = FindProcedure::run(request, [&](const CollectionWalk::Tally& tally) {
        // The collection's layout is read at once; only a whole tree takes long.
        if (!tally.layout && tally.entries % progressStep == 0) {
            output.progress(FindReport::progress(*line.in, tally));
        }
        return true;
    });
    output.endProgress();
    if (outcome.result != FindProcedure::Result::found) {
        output.error(FindReport::failure(outcome, *line.in, source.name));
        return ExitCode::failure;
    }
    output.line(FindReport::found(outcome));
    for (std::size_t i = 0; i < outcome.groups.size(); ++i) {
        output.line(groupLine(i + 1, outcome.groups[i], source));
    }
    return line.pick ? writePicked(line, outcome, source, output) : ExitCode::success;
}
