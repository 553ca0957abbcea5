// Decodes arbitrary bytes as an EDID base block, as each extension block and
// as DisplayID sections, standalone and inside an extension block. Beside
// the sanitizers' checks, each summary must come from its own block alone:
// inverting every byte outside the block changes nothing, and neither does
// cutting the data off where the block ends.

#include "FuzzTarget.h"
#include "data/block/DisplayData.h"
#include "data/displayid/DisplayIdSectionSummary.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/ExtensionBlockSummary.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t blockSize = 128;
// A DisplayID extension block holds its section between its tag and its
// checksum.
constexpr std::int32_t sectionInExtension = 1;
constexpr std::int32_t sectionRoomInExtension = 126;
constexpr std::int32_t sectionMaxSize = 256;

using FuzzTarget::require;

// One block's decoding: whether the variant of the data it is given yields
// the summary the untouched data yielded.
struct BlockCheck {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    std::function<bool(const DisplayData&)> sameSummary;
};

template <class Decode>
BlockCheck blockCheck(const DisplayData& data, std::int32_t begin, std::int32_t end, Decode decode)
{
    return {begin, end,
            [decode, summary = decode(data)](const DisplayData& variant) { return decode(variant) == summary; }};
}

void invertRange(DisplayData& data, std::int32_t begin, std::int32_t end)
{
    for (std::int32_t i = begin; i < end; ++i) {
        data.bytes[static_cast<std::size_t>(i)] ^= 0xFF;
    }
}

// Inverting every byte outside a block, and cutting the data off where the
// block ends, must leave its summary as it was. Both variants come from one
// scratch copy each, changed block by block, so that long inputs of many
// extension blocks cost time in proportion to their length.
void requireOnlyBlocksRead(const DisplayData& data, std::vector<BlockCheck> checks)
{
    DisplayData inverted = data;
    invertRange(inverted, 0, inverted.size());
    for (const auto& check : checks) {
        invertRange(inverted, check.begin, check.end);
        require(check.sameSummary(inverted));
        invertRange(inverted, check.begin, check.end);
    }
    std::sort(checks.begin(), checks.end(), [](const BlockCheck& a, const BlockCheck& b) { return a.end > b.end; });
    DisplayData cut = data;
    for (const auto& check : checks) {
        cut.bytes.resize(static_cast<std::size_t>(check.end));
        require(check.sameSummary(cut));
    }
}

void checkBase(const DisplayData& data, std::vector<BlockCheck>& checks)
{
    const auto summary = EdidBaseSummary::decode(data);
    require(summary.has_value() == data.isEdid());
    if (data.size() >= blockSize) {
        checks.push_back(blockCheck(data, 0, blockSize, EdidBaseSummary::decode));
    }
    if (summary && summary->preferredTiming) {
        require(summary->preferredTiming->pixelClockKHz > 0);
    }
}

void checkSection(const DisplayData& data, std::int32_t offset, std::int32_t limit, std::vector<BlockCheck>& checks)
{
    const auto decode = [offset, limit](const DisplayData& block) {
        return DisplayIdSectionSummary::decode(block, offset, limit);
    };
    checks.push_back(blockCheck(data, offset, limit, decode));
    if (const auto section = decode(data)) {
        require(section->sectionSize + 5 <= limit - offset);
        // Every data block takes at least its three header bytes.
        require(static_cast<std::int32_t>(section->dataBlockTags.size()) * 3 <= section->sectionSize);
    }
}

void checkExtensions(const DisplayData& data, std::vector<BlockCheck>& checks)
{
    const std::int32_t blocks = data.size() / blockSize;
    for (std::int32_t index = 1; index < blocks; ++index) {
        const std::int32_t begin = index * blockSize;
        checks.push_back(blockCheck(data, begin, begin + blockSize, [index](const DisplayData& block) {
            return ExtensionBlockSummary::decode(block, index);
        }));
        const auto block = ExtensionBlockSummary::decode(data, index);
        require(block && block->index == index);
        checkSection(data, begin + sectionInExtension, begin + sectionInExtension + sectionRoomInExtension, checks);
    }
    require(!ExtensionBlockSummary::decode(data, blocks).has_value());
    require(!ExtensionBlockSummary::decode(data, 0).has_value());
    if (data.isEdid()) {
        const auto declared = ExtensionBlockSummary::decodeDeclared(data);
        require(static_cast<std::int32_t>(declared.size()) == std::min<std::int32_t>(data.bytes[126], blocks - 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    const DisplayData data(std::vector<std::uint8_t>(input, input + size));
    std::vector<BlockCheck> checks;
    checkBase(data, checks);
    checkExtensions(data, checks);
    checkSection(data, 0, std::min(data.size(), sectionMaxSize), checks);
    requireOnlyBlocksRead(data, std::move(checks));
    return 0;
}
