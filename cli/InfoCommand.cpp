#include "cli/InfoCommand.h"

#include "cli/InfoSummary.h"
#include "cli/JsonObject.h"
#include "data/block/DisplayData.h"
#include "data/block/PrintableText.h"
#include "data/block/RepairStep.h"
#include "data/block/TransferFault.h"
#include "data/files/FileFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct FileInfo {
    FileFormat::Kind format;
    DisplayData data;
};

const wchar_t* kindName(const DisplayData& data)
{
    return data.isEdid() ? L"EDID" : data.isDisplayId() ? L"DisplayID" : L"other";
}

std::optional<std::wstring> productId(const DisplayData& data)
{
    std::wstring id;
    return data.productId(id) ? std::optional<std::wstring>(id) : std::nullopt;
}

std::optional<std::wstring> productName(const DisplayData& data)
{
    std::wstring name;
    return data.productName(name) ? std::optional<std::wstring>(name) : std::nullopt;
}

// Validity of each extension block of an EDID, block 1 first.
std::vector<bool> extensionBlocks(const DisplayData& data)
{
    std::vector<bool> valid;
    if (data.isEdid()) {
        for (std::int32_t i = 1; i <= RepairStep::extensionBlockCount(data); ++i) {
            valid.push_back(data.isValidExtensionBlock(i));
        }
    }
    return valid;
}

// The checksums of what the data are; none for other data.
std::optional<bool> checksums(const DisplayData& data)
{
    if (data.isEdid()) {
        return data.edidChecksumValid();
    }
    return data.isDisplayId() ? std::optional<bool>(data.displayIdChecksumValid()) : std::nullopt;
}

std::optional<std::wstring> transferFault(const DisplayData& data)
{
    const TransferFault* fault = TransferFault::find(data);
    return fault ? std::optional<std::wstring>(fault->name) : std::nullopt;
}

const wchar_t* validity(bool valid)
{
    return valid ? L"valid" : L"invalid";
}

void printText(const std::wstring& path, const FileInfo& info, Output& output)
{
    const DisplayData& data = info.data;
    output.line(path);
    output.line(std::wstring(L"  format: ") + FileFormat::of(info.format).description);
    output.line(std::wstring(L"  kind: ") + kindName(data));
    output.line(L"  size: " + std::to_wstring(data.size()) + L" (full size " + std::to_wstring(data.fullSize)
                + L", declared size " + std::to_wstring(data.expectedSize()) + L")");
    if (const auto fault = transferFault(data)) {
        output.line(L"  transfer fault: " + *fault);
    }
    output.line(L"  product ID: " + PrintableText::printable(productId(data).value_or(L"none")));
    output.line(L"  product name: " + PrintableText::printable(productName(data).value_or(L"none")));
    if (data.isEdid()) {
        output.line(std::wstring(L"  header: ") + validity(data.hasEdidHeader()));
    }
    const std::vector<bool> blocks = extensionBlocks(data);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        output.line(L"  extension block " + std::to_wstring(i + 1) + L": " + validity(blocks[i]));
    }
    if (const auto valid = checksums(data)) {
        output.line(std::wstring(L"  checksums: ") + validity(*valid));
    }
    InfoSummary::printText(data, output);
}

template <class Value, class Add>
void optionalMember(JsonObject& object, std::wstring_view key, const std::optional<Value>& value, Add add)
{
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
        .text(L"kind", kindName(data))
        .number(L"size", data.size())
        .number(L"fullSize", data.fullSize)
        .number(L"declaredSize", data.expectedSize());
    optionalMember(object, L"transferFault", transferFault(data), &JsonObject::text);
    optionalMember(object, L"productId", productId(data), &JsonObject::text);
    optionalMember(object, L"productName", productName(data), &JsonObject::text);
    optionalMember(object, L"header", data.isEdid() ? std::optional<bool>(data.hasEdidHeader()) : std::nullopt,
                   &JsonObject::boolean);
    std::wstring blocks;
    for (const bool valid : extensionBlocks(data)) {
        blocks += (blocks.empty() ? L"" : L",") + std::wstring(valid ? L"true" : L"false");
    }
    object.json(L"extensionBlocks", L"[" + blocks + L"]");
    optionalMember(object, L"checksums", checksums(data), &JsonObject::boolean);
    InfoSummary::addJson(data, object);
    output.line(object.str());
}

} // namespace

ExitCode InfoCommand::run(const CommandLine& line, Output& output)
{
    ExitCode result = ExitCode::success;
    for (const std::wstring& path : line.files) {
        FileInfo info{FileFormat::Kind::raw, DisplayData()};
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
