/*
 * Compares a block that may be written with the held one, first byte by byte over other's length,
 * then BlockReport's fields matched by name and occurrence. Lines keep held's field order, then
 * add the fields only other has; fields with equal values give no line.
 */
#include "procedures/BlockDifference.h"

#include "procedures/BlockReport.h"

#include <algorithm>
#include <iterator>

namespace {

using Fields = std::vector<SummaryLines::Field>;

// A report may give a name more than once; the nth field of a name in one
// report stands against the nth of the same name in the other.
Fields::iterator counterpart(Fields& fields, const std::wstring& name)
{
    return std::find_if(fields.begin(), fields.end(),
                        [&name](const SummaryLines::Field& field) { return field.name == name; });
}

}

BlockDifference BlockDifference::between(const DisplayData& held, const DisplayData& other)
{
    BlockDifference difference;
    // Example: held has 128 bytes, other has 256 with 2 differing in the first 128, giving 2 + 128
    // = 130.
    for (std::size_t i = 0; i < other.bytes.size(); ++i) {
        if (i >= held.bytes.size() || held.bytes[i] != other.bytes[i]) {
            ++difference.bytes;
        }
    }
    // Each held field takes and removes the first field of its name still here, so repeated names
    // pair up in order.
    Fields remaining = BlockReport::fields(other);
    for (const SummaryLines::Field& field : BlockReport::fields(held)) {
        const auto match = counterpart(remaining, field.name);
        if (match == remaining.end()) {
            // held has this field and other lacks it.
            difference.lines.push_back({field.name, field.value, L""});
            continue;
        }
        if (match->value != field.value) {
            difference.lines.push_back({field.name, field.value, match->value});
        }
        remaining.erase(match);
    }
    // Whatever is left was never matched, so only other has it.
    std::transform(remaining.begin(), remaining.end(), std::back_inserter(difference.lines),
                   [](const SummaryLines::Field& field) {
                       return Line{field.name, L"", field.value};
                   });
    return difference;
}

std::wstring BlockDifference::bytesReport() const
{
    if (bytes == 0) {
        return L"The display holds the same bytes.";
    }
    // A count of 1 takes the singular, e.g. "1 byte differs from what the display holds."
    return std::to_wstring(bytes) + (bytes == 1 ? L" byte differs" : L" bytes differ")
        + L" from what the display holds.";
}
