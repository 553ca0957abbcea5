/*
 * Reads the header fields of one DisplayID section and the tags of its data blocks. The section's
 * length and the block positions come from DisplayIdWalk. decode first confirms that the whole
 * section lies before limit. It then splits the version byte and names the product type from one
 * of two tables chosen by version. Finally it collects tags until padding or a block that overruns
 * the checksum.
 */
#include "data/displayid/DisplayIdSectionSummary.h"

#include "data/block/DisplayDataLayout.h"
#include "data/displayid/DisplayIdWalk.h"

#include <array>

namespace {

constexpr std::int32_t productTypeOffset = 2;

// Byte 0 holds the version in its high nibble and the revision in its low.
constexpr int versionShift = 4;
constexpr std::uint8_t revisionMask = 0x0F;

constexpr std::array<const char*, 7> productTypes = {
    "extension section",   "test structure",      "display panel",        "standalone display",
    "television receiver", "repeater/translator", "direct drive monitor",
};
constexpr std::array<const char*, 9> primaryUseCases = {
    "same as the base section", "test structure", "generic display", "television",        "desktop productivity",
    "desktop gaming",           "presentation",   "virtual reality", "augmented reality",
};

// A code past the table gives nothing rather than indexing past it: code 7 names nothing in the
// seven-entry product-type table.
template <std::size_t count>
std::optional<std::string> nameAt(const std::array<const char*, count>& names, std::uint8_t code)
{
    return code < names.size() ? std::optional<std::string>(names[code]) : std::nullopt;
}

// A section whose data blocks end early is filled with zeros, which the
// walk would take for empty product identification blocks.
bool startsPadding(const DisplayData& data, std::int32_t block)
{
    for (std::int32_t i = 0; i < DisplayIdLayout::blockHeaderSize; ++i) {
        if (byteAt(data, block + i) != 0x00) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<DisplayIdSectionSummary> DisplayIdSectionSummary::decode(const DisplayData& data, std::int32_t offset,
                                                                       std::int32_t limit)
{
    if (offset < 0 || limit > data.size() || offset + DisplayIdLayout::sectionOverhead > limit) {
        return std::nullopt;
    }
    const auto length = DisplayIdWalk::usableSectionLength(data, offset);
    // usableSectionLength checks only against all the bytes held; this second test keeps the
    // section before limit, which may be smaller.
    if (!length || offset + *length > limit) {
        return std::nullopt;
    }
    const std::uint8_t versionByte = byteAt(data, offset + DisplayIdLayout::versionOffset);
    DisplayIdSectionSummary summary;
    summary.version = versionByte >> versionShift;
    summary.revision = versionByte & revisionMask;
    summary.productType = byteAt(data, offset + productTypeOffset);
    // The whole version byte is compared, revision bits included, so any byte from version2 up
    // selects the use-case table.
    summary.productTypeName = versionByte >= DisplayIdLayout::version2 ? nameAt(primaryUseCases, summary.productType)
                                                                       : nameAt(productTypes, summary.productType);
    summary.sectionSize = byteAt(data, offset + DisplayIdLayout::payloadLengthOffset);
    // A block running into the checksum byte is not one of the section's.
    const std::int32_t checksumOffset = offset + *length - 1;
    for (const std::int32_t block : DisplayIdWalk::blockOffsets(data, offset, *length)) {
        // The walk breaks rather than skips, so no tag after the first padding or overrunning
        // block is kept. A block ending just before the checksum byte still counts.
        if (startsPadding(data, block) || DisplayIdWalk::blockEnd(data, block) > checksumOffset) {
            break;
        }
        summary.dataBlockTags.push_back(byteAt(data, block + DisplayIdLayout::blockTagOffset));
    }
    return summary;
}
