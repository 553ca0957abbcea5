// Decodes arbitrary bytes as an EDID base block, as each extension block and
// as DisplayID sections, standalone and inside an extension block. Beside
// the sanitizers' checks, each summary must come from its own block alone:
// inverting every byte outside the block changes nothing, and neither does
// cutting the data off where the block ends.

#include "data/DisplayData.h"
#include "data/DisplayIdSectionSummary.h"
#include "data/EdidBaseSummary.h"
#include "data/ExtensionBlockSummary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::int32_t blockSize = 128;
// A DisplayID extension block holds its section between its tag and its
// checksum.
constexpr std::int32_t sectionInExtension = 1;
constexpr std::int32_t sectionRoomInExtension = 126;
constexpr std::int32_t sectionMaxSize = 256;

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The data with every byte outside [begin, end) inverted.
DisplayData invertedOutside(const DisplayData& data, std::int32_t begin, std::int32_t end)
{
    DisplayData changed = data;
    for (std::int32_t i = 0; i < changed.size(); ++i) {
        if (i < begin || i >= end) {
            changed.bytes[static_cast<std::size_t>(i)] ^= 0xFF;
        }
    }
    return changed;
}

DisplayData cutAt(const DisplayData& data, std::int32_t end)
{
    return DisplayData(std::vector<std::uint8_t>(data.bytes.begin(), data.bytes.begin() + end));
}

// decode gives the summary of the block [begin, end) of the data it is given.
template <class Decode>
void requireOnlyBlockRead(const DisplayData& data, std::int32_t begin, std::int32_t end, Decode decode)
{
    const auto summary = decode(data);
    require(decode(invertedOutside(data, begin, end)) == summary);
    require(decode(cutAt(data, end)) == summary);
}

void checkBase(const DisplayData& data)
{
    const auto summary = EdidBaseSummary::decode(data);
    require(summary.has_value() == data.isEdid());
    if (data.size() >= blockSize) {
        requireOnlyBlockRead(data, 0, blockSize, EdidBaseSummary::decode);
    }
    if (summary && summary->preferredTiming) {
        require(summary->preferredTiming->pixelClockKHz > 0);
    }
}

void checkSection(const DisplayData& data, std::int32_t offset, std::int32_t limit)
{
    const auto decode = [offset, limit](const DisplayData& block) {
        return DisplayIdSectionSummary::decode(block, offset, limit);
    };
    requireOnlyBlockRead(data, offset, limit, decode);
    if (const auto section = decode(data)) {
        require(section->sectionSize + 5 <= limit - offset);
        // Every data block takes at least its three header bytes.
        require(static_cast<std::int32_t>(section->dataBlockTags.size()) * 3 <= section->sectionSize);
    }
}

void checkExtensions(const DisplayData& data)
{
    const std::int32_t blocks = data.size() / blockSize;
    for (std::int32_t index = 1; index < blocks; ++index) {
        const std::int32_t begin = index * blockSize;
        requireOnlyBlockRead(data, begin, begin + blockSize,
                             [index](const DisplayData& block) { return ExtensionBlockSummary::decode(block, index); });
        const auto block = ExtensionBlockSummary::decode(data, index);
        require(block && block->index == index);
        checkSection(data, begin + sectionInExtension, begin + sectionInExtension + sectionRoomInExtension);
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
    checkBase(data);
    checkExtensions(data);
    checkSection(data, 0, std::min(data.size(), sectionMaxSize));
    return 0;
}
