#include "cli/EditCommand.h"

#include "cli/DataFiles.h"
#include "cli/EditRequest.h"
#include "cli/InfoSummary.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Field = std::pair<std::wstring, std::wstring>;

// info's "  name: value" lines as names and values.
std::vector<Field> fields(const DisplayData& data)
{
    std::vector<Field> result;
    for (const std::wstring& line : InfoSummary::textLines(data)) {
        const std::size_t colon = line.find(L": ");
        result.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    }
    return result;
}

const std::wstring* valueOf(const std::vector<Field>& fieldList, const std::wstring& name)
{
    const auto found =
        std::find_if(fieldList.begin(), fieldList.end(), [&name](const Field& field) { return field.first == name; });
    return found == fieldList.end() ? nullptr : &found->second;
}

std::wstring shown(const std::wstring* value)
{
    return value ? *value : L"(none)";
}

// Every field that differs, as "  name: old -> new", those gone last.
std::vector<std::wstring> changedFields(const DisplayData& before, const DisplayData& after)
{
    const std::vector<Field> old = fields(before);
    const std::vector<Field> now = fields(after);
    std::vector<std::wstring> lines;
    for (const Field& field : now) {
        const std::wstring* previous = valueOf(old, field.first);
        if (!previous || *previous != field.second) {
            lines.push_back(field.first + L": " + shown(previous) + L" -> " + field.second);
        }
    }
    for (const Field& field : old) {
        if (!valueOf(now, field.first)) {
            lines.push_back(field.first + L": " + field.second + L" -> (none)");
        }
    }
    return lines;
}

std::wstring changedBytes(const DisplayData& before, const DisplayData& after)
{
    std::size_t count =
        std::max(before.bytes.size(), after.bytes.size()) - std::min(before.bytes.size(), after.bytes.size());
    for (std::size_t i = 0; i < std::min(before.bytes.size(), after.bytes.size()); ++i) {
        if (before.bytes[i] != after.bytes[i]) {
            ++count;
        }
    }
    return std::to_wstring(count);
}

void report(const CommandLine::Edit& edit, const DisplayData& before, const DisplayData& after, Output& output)
{
    output.line(edit.option + (edit.value.empty() ? L"" : L" " + edit.value));
    if (before.bytes == after.bytes) {
        output.line(L"  Nothing to change.");
        return;
    }
    const std::vector<std::wstring> lines = changedFields(before, after);
    for (const std::wstring& line : lines) {
        output.line(line);
    }
    if (lines.empty()) {
        output.line(L"  " + changedBytes(before, after) + L" bytes changed in what info does not show.");
    }
}

} // namespace

ExitCode EditCommand::run(const CommandLine& line, Output& output)
{
    const std::wstring& input = line.files.front();
    DisplayData data;
    if (!DataFiles::loadWhole(input, data, output)) {
        return ExitCode::failure;
    }
    if (!data.isEdid()) {
        output.error(input + L": Data is not a valid EDID.");
        return ExitCode::failure;
    }
    std::vector<EditRequest::Change> changes;
    for (const CommandLine::Edit& edit : line.edits) {
        try {
            changes.push_back(EditRequest::parse(edit));
        } catch (const wchar_t* problem) {
            output.error(edit.option + L": " + problem);
            return ExitCode::failure;
        }
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const DisplayData before = data;
        try {
            changes[i](data);
        } catch (const wchar_t* problem) {
            output.error(line.edits[i].option + L": " + problem + L" Nothing written.");
            return ExitCode::failure;
        }
        report(line.edits[i], before, data, output);
    }
    if (line.dryRun) {
        output.line(L"Dry run: nothing written.");
        return ExitCode::success;
    }
    return DataFiles::save(data, line, output) ? ExitCode::success : ExitCode::failure;
}
