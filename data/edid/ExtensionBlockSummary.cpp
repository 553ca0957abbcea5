/*
 * Describes one extension block by index: its tag and known name, the revision and data block tags
 * for CTA-861, and the section summary for DisplayID. decode first checks that the whole block
 * lies in the data, then reads only inside it. decodeDeclared calls decode for each index from 1
 * to EdidExtensions::held and leaves out any that decode refuses.
 */
#include "data/edid/ExtensionBlockSummary.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidExtensions.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t tagOffset = 0;
// Revisions before 3 keep bytes 4 to the timings reserved.
constexpr int ctaMinRevisionWithDataBlocks = 3;
// The block's own checksum ends it, so a DisplayID section fits in between.
constexpr std::int32_t displayIdSectionOffset = 1;

// A tag missing from this table gives no name; the CTA-861 and DisplayID tags come from the
// struct's constants so the decoders match on the same values.
constexpr std::pair<std::uint8_t, const char*> blockNames[] = {
    {ExtensionBlockSummary::ctaTag, "CTA-861"},
    {0x10, "video timing (VTB)"},
    {0x40, "display information (DI)"},
    {0x50, "localized string (LS)"},
    {ExtensionBlockSummary::displayIdTag, "DisplayID"},
    {0xF0, "block map"},
    {0xFF, "vendor-specific"},
};

std::optional<std::string> blockName(std::uint8_t tag)
{
    const auto* found = std::find_if(std::begin(blockNames), std::end(blockNames),
                                     [tag](const auto& entry) { return entry.first == tag; });
    return found == std::end(blockNames) ? std::nullopt : std::optional<std::string>(found->second);
}

std::vector<ExtensionBlockSummary::CtaDataBlock> decodeCtaDataBlocks(const DisplayData& data, std::int32_t start)
{
    std::vector<ExtensionBlockSummary::CtaDataBlock> blocks;
    // The byte at timingsOffset says where the detailed timings start; data blocks fill the space
    // from collectionOffset up to it. A value of 0 puts end at start, so the loop below does not
    // run.
    const std::int32_t end = start + byteAt(data, start + CtaLayout::timingsOffset);
    // The collection ends before the block's checksum, however large the
    // offset of the timings claims to be.
    const std::int32_t last = std::min(end, start + EdidLayout::blockSize - 1);
    // Each header byte holds the tag above dataBlockTagShift and the payload length in its low
    // bits; the next header lies length + 1 bytes on, e.g. a header at offset 4 with length 3
    // leads to offset 8.
    for (std::int32_t header = start + CtaLayout::collectionOffset; header < last;
         header += 1 + (byteAt(data, header) & CtaLayout::dataBlockLengthMask)) {
        ExtensionBlockSummary::CtaDataBlock block;
        block.tag = static_cast<std::uint8_t>(byteAt(data, header) >> CtaLayout::dataBlockTagShift);
        // The extended tag is the payload's first byte, taken only when the block has a payload
        // and that byte lies before last.
        if (block.tag == ExtensionBlockSummary::ctaExtendedTag
            && (byteAt(data, header) & CtaLayout::dataBlockLengthMask) > 0 && header + 1 < last) {
            block.extendedTag = byteAt(data, header + 1);
        }
        blocks.push_back(block);
    }
    return blocks;
}

} // namespace

std::optional<ExtensionBlockSummary> ExtensionBlockSummary::decode(const DisplayData& data, std::int32_t index)
{
    // data.size() / blockSize counts whole blocks: with 384 bytes, indices 1 and 2 pass, and a
    // trailing partial block is refused. Index 0, the base block, never passes.
    if (index < 1 || index >= data.size() / EdidLayout::blockSize) {
        return std::nullopt;
    }
    const std::int32_t start = index * EdidLayout::blockSize;
    ExtensionBlockSummary summary;
    summary.index = index;
    summary.tag = byteAt(data, start + tagOffset);
    summary.name = blockName(summary.tag);
    if (summary.tag == ctaTag) {
        summary.ctaRevision = byteAt(data, start + CtaLayout::revisionOffset);
        if (*summary.ctaRevision >= ctaMinRevisionWithDataBlocks) {
            summary.ctaDataBlocks = decodeCtaDataBlocks(data, start);
        }
    } else if (summary.tag == displayIdTag) {
        // The section starts at byte 1, after the tag, and is handed the offset of the block's
        // checksum byte as its end.
        summary.displayId =
            DisplayIdSectionSummary::decode(data, start + displayIdSectionOffset, start + EdidLayout::blockSize - 1);
    }
    return summary;
}

std::vector<ExtensionBlockSummary> ExtensionBlockSummary::decodeDeclared(const DisplayData& data)
{
    std::vector<ExtensionBlockSummary> blocks;
    // decode refuses indices the data do not hold whole, so the list can be shorter than held.
    for (std::int32_t index = 1; index <= EdidExtensions::held(data); ++index) {
        if (auto block = decode(data, index)) {
            blocks.push_back(std::move(*block));
        }
    }
    return blocks;
}
