/*
 * Builds the field list that info and Details show for a block, and offers each fact on its own as
 * well. fields keeps one order: kind, size, a transfer fault if found, product ID and name, the
 * EDID header, one line per extension block, checksums when the kind is known, then SummaryLines'
 * fields. Each value comes from a DisplayData query.
 */
#include "procedures/BlockReport.h"

#include "data/block/PrintableText.h"
#include "data/block/RepairStep.h"
#include "data/block/TransferFault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

const wchar_t* validity(bool valid)
{
    return valid ? L"valid" : L"invalid";
}

std::wstring sizes(const DisplayData& data)
{
    // Example: 128 bytes with a full size of 256 and a declared size of 256 give "128 (full size
    // 256, declared size 256)".
    return std::to_wstring(data.size()) + L" (full size " + std::to_wstring(data.fullSize) + L", declared size "
        + std::to_wstring(data.expectedSize()) + L")";
}

}

std::vector<SummaryLines::Field> BlockReport::fields(const DisplayData& data)
{
    std::vector<SummaryLines::Field> report = {{L"kind", kindName(data)}, {L"size", sizes(data)}};
    if (const auto fault = transferFault(data)) {
        report.push_back({L"transfer fault", *fault});
    }
    // A missing product ID or name is reported as "none" rather than left out, and each value goes
    // through PrintableText::printable.
    report.push_back({L"product ID", PrintableText::printable(productId(data).value_or(L"none"))});
    report.push_back({L"product name", PrintableText::printable(productName(data).value_or(L"none"))});
    // Only an EDID gets a header line; DisplayID and other data go without.
    if (data.isEdid()) {
        report.push_back({L"header", validity(data.hasEdidHeader())});
    }
    const std::vector<bool> blocks = extensionBlocks(data);
    // Extension blocks are named from 1, matching the numbers extensionBlocks passes to
    // isValidExtensionBlock.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        report.push_back({L"extension block " + std::to_wstring(i + 1), validity(blocks[i])});
    }
    if (const auto valid = checksums(data)) {
        report.push_back({L"checksums", validity(*valid)});
    }
    for (SummaryLines::Field& field : SummaryLines::fields(data)) {
        report.push_back(std::move(field));
    }
    return report;
}

std::wstring BlockReport::line(const SummaryLines::Field& field)
{
    return field.name + L": " + field.value;
}

const wchar_t* BlockReport::kindName(const DisplayData& data)
{
    // EDID is tested first, so data passing both tests is called EDID.
    return data.isEdid() ? L"EDID" : data.isDisplayId() ? L"DisplayID" : L"other";
}

std::optional<std::wstring> BlockReport::productId(const DisplayData& data)
{
    std::wstring id;
    // The DisplayData query fills its argument and says whether it found a value.
    return data.productId(id) ? std::optional<std::wstring>(id) : std::nullopt;
}

std::optional<std::wstring> BlockReport::productName(const DisplayData& data)
{
    std::wstring name;
    return data.productName(name) ? std::optional<std::wstring>(name) : std::nullopt;
}

std::vector<bool> BlockReport::extensionBlocks(const DisplayData& data)
{
    std::vector<bool> valid;
    if (data.isEdid()) {
        // Blocks 1 through the count, inclusive; the result is empty for anything but an EDID.
        for (std::int32_t i = 1; i <= RepairStep::extensionBlockCount(data); ++i) {
            valid.push_back(data.isValidExtensionBlock(i));
        }
    }
    return valid;
}

std::optional<bool> BlockReport::checksums(const DisplayData& data)
{
    if (data.isEdid()) {
        return data.edidChecksumValid();
    }
    // Other data have no checksum, and fields then leaves the line out.
    return data.isDisplayId() ? std::optional<bool>(data.displayIdChecksumValid()) : std::nullopt;
}

std::optional<std::wstring> BlockReport::transferFault(const DisplayData& data)
{
    // find returns null when no fault matches; only the fault's name is reported.
    const TransferFault* fault = TransferFault::find(data);
    return fault ? std::optional<std::wstring>(fault->name) : std::nullopt;
}
