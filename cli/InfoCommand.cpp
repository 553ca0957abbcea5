/*
 * Runs info over each file given. It detects the format, loads the whole file, and prints either
 * indented text lines or one JSON object per file, built from BlockReport and InfoSummary. A file
 * that fails to load is reported and skipped while the others are still shown. The exit code is
 * failure if any file failed.
 */
#include "cli/InfoCommand.h"

#include "cli/InfoSummary.h"
#include "cli/JsonObject.h"
#include "data/block/DisplayData.h"
#include "data/files/FileFormat.h"
#include "procedures/BlockReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct FileInfo {
    FileFormat::Kind format;
    DisplayData data;
};

void printText(const std::wstring& path, const FileInfo& info, Output& output)
{
    output.line(path);
    output.line(std::wstring(L"  format: ") + FileFormat::of(info.format).description);
    for (const SummaryLines::Field& field : BlockReport::fields(info.data)) {
        output.line(L"  " + BlockReport::line(field));
    }
}

template <class Value, class Add>
void optionalMember(JsonObject& object, std::wstring_view key, const std::optional<Value>& value, Add add)
{
    // Absent values become an explicit JSON null, so every key appears in every object. add points
    // to the JsonObject member that writes the value's type.
    if (value) {
        (object.*add)(key, *value);
    } else {
        object.null(key);
    }
}

void printJson(const std::wstring& path, const FileInfo& info, Output& output)
{
    const DisplayData& data = info.data;
    JsonObject object;
    object.text(L"file", path)
        .text(L"format", FileFormat::of(info.format).description)
        .text(L"kind", BlockReport::kindName(data))
        .number(L"size", data.size())
        .number(L"fullSize", data.fullSize)
        .number(L"declaredSize", data.expectedSize());
    optionalMember(object, L"transferFault", BlockReport::transferFault(data), &JsonObject::text);
    optionalMember(object, L"productId", BlockReport::productId(data), &JsonObject::text);
    optionalMember(object, L"productName", BlockReport::productName(data), &JsonObject::text);
    // For data that is not an EDID, header is null rather than false.
    optionalMember(object, L"header", data.isEdid() ? std::optional<bool>(data.hasEdidHeader()) : std::nullopt,
                   &JsonObject::boolean);
    std::wstring blocks;
    for (const bool valid : BlockReport::extensionBlocks(data)) {
        // The array is built by hand with one boolean per extension block, e.g. [true,false]; with
        // no blocks it is [].
        blocks += (blocks.empty() ? L"" : L",") + std::wstring(valid ? L"true" : L"false");
    }
    object.json(L"extensionBlocks", L"[" + blocks + L"]");
    optionalMember(object, L"checksums", BlockReport::checksums(data), &JsonObject::boolean);
    InfoSummary::addJson(data, object);
    output.line(object.str());
}

} // namespace

ExitCode InfoCommand::run(const CommandLine& line, Output& output)
{
    ExitCode result = ExitCode::success;
    for (const std::wstring& path : line.files) {
        // Raw only initialises the struct; detect() overwrites it before it is used.
        FileInfo info{FileFormat::Kind::raw, DisplayData()};
        // Loading is not tried when detection fails.
        if (!FileFormat::detect(path, info.format) || !info.data.loadWholeFile(path)) {
            output.error(path + L": Failed to load file.");
            result = ExitCode::failure;
            continue;
        }
        // Every block the structure declares is decoded; fullSize keeps the
        // file's own length.
        info.data.takeTail();
        if (line.json) {
            printJson(path, info, output);
        } else {
            printText(path, info, output);
        }
    }
    return result;
}
