/*
 * Holds the steps that both platforms' override commands share. run hands the command to
 * RegistryOverride on Windows and to KernelOverride elsewhere, and those call back into perform to
 * pick the action, into choose for the display, and into load or loadChecked for the override
 * file. They also use accepts, summarise and sameEdid. perform, choose and accepts write their
 * reason to standard error before failing, so callers only return failure.
 */
#include "cli/OverrideCommand.h"

#include "cli/DataFiles.h"
#include "cli/DisplayChoice.h"
#include "cli/InfoSummary.h"
#include "cli/WriteConsent.h"
#include "data/block/PrintableText.h"

#ifdef _WIN32
#include "cli/RegistryOverride.h"
#else
#include "cli/KernelOverride.h"
#endif

#include <algorithm>

namespace {

// productIdText and productNameText give "none" when the data has no such field, so each summary
// line has a value.
std::wstring productIdText(const DisplayData& data)
{
    std::wstring id;
    return data.productId(id) ? PrintableText::printable(id) : L"none";
}

std::wstring productNameText(const DisplayData& data)
{
    std::wstring name;
    return data.productName(name) ? PrintableText::printable(name) : L"none";
}

} // namespace

ExitCode OverrideCommand::run(const CommandLine& line, Output& output)
{
#ifdef _WIN32
    return RegistryOverride::run(line, output);
#else
    return KernelOverride::run(line, output);
#endif
}

ExitCode OverrideCommand::perform(std::span<const Action> actions, const CommandLine& line, Output& output)
{
    // The first file word names the action, so line.files must not be empty here.
    const std::wstring& word = line.files.front();
    // Compares the word with each Action's name through the member projection; the first match
    // wins.
    const auto action = std::ranges::find(actions, std::wstring_view(word), &Action::name);
    if (action == actions.end()) {
        output.error(L"Unknown override action " + word + L".");
        return ExitCode::failure;
    }
    // Runs the matched action through its function pointer with the same command line and output.
    return action->run(line, output);
}

std::optional<std::size_t> OverrideCommand::choose(Displays& displays, const CommandLine& line, Output& output)
{
    std::wstring problem;
    std::size_t index = 0;
    // Stops at the first problem, writing it, before any display is chosen.
    if (!DisplayChoice::open(displays, problem)) {
        output.error(problem);
        return std::nullopt;
    }
    DisplayChoice::showNotes(displays, line, output);
    if (!DisplayChoice::choose(displays, line.display, index, problem)) {
        output.error(problem);
        return std::nullopt;
    }
    return index;
}

bool OverrideCommand::loadChecked(const CommandLine& line, const DisplayData& displayEdid, DisplayData& data,
                                  Output& output)
{
    // Because of &&, a file that fails to load is never checked, and only its load failure is
    // reported.
    return load(line, data, output)
        && accepts(OverrideProcedure::check(data, displayEdid, DisplayData(), line.force), line, output);
}

bool OverrideCommand::load(const CommandLine& line, DisplayData& data, Output& output)
{
    // The override file is the last file word, while perform reads the action from the first.
    return DataFiles::loadWhole(line.files.back(), data, output);
}

bool OverrideCommand::accepts(const OverrideProcedure::Check& check, const CommandLine& line, Output& output)
{
    const std::wstring report = OverrideProcedure::report(check, line.files.back());
    // An empty report means the check found nothing to refuse.
    if (report.empty()) {
        return true;
    }
    // A verdict that --force could overrule goes through WriteConsent::refuse; any other verdict
    // becomes a plain error.
    if (OverrideProcedure::forceable(check.verdict)) {
        WriteConsent::refuse(report, output);
    } else {
        output.error(report);
    }
    return false;
}

void OverrideCommand::summarise(const std::wstring& title, const DisplayData& data, Output& output)
{
    output.line(title);
    output.line(L"  product ID: " + productIdText(data));
    output.line(L"  product name: " + productNameText(data));
    output.line(L"  size: " + std::to_wstring(data.size()));
    // Only data that is an EDID gets a checksum line.
    if (data.isEdid()) {
        output.line(std::wstring(L"  checksums: ") + (data.edidChecksumValid() ? L"valid" : L"invalid"));
    }
    InfoSummary::printText(data, output);
}

bool OverrideCommand::sameEdid(const DisplayData& found, const DisplayData& expected)
{
    return OverrideProcedure::sameEdid(found, expected);
}
