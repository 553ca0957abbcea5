#pragma once

#include "data/block/DisplayData.h"
#include "data/displayid/DisplayIdSectionSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What an EDID extension block is: its tag and name, and for the kinds a
// user meets most what their header says. A CTA-861 block gives its
// revision and the tags of its data blocks, a DisplayID block its section.
struct ExtensionBlockSummary {
    struct CtaDataBlock {
        std::uint8_t tag = 0;
        // Carried by blocks of the extended tag only.
        std::optional<std::uint8_t> extendedTag;

        bool operator==(const CtaDataBlock&) const = default;
    };

    static constexpr std::uint8_t ctaTag = 0x02;
    static constexpr std::uint8_t ctaExtendedTag = 7;
    static constexpr std::uint8_t displayIdTag = 0x70;

    std::int32_t index = 0;
    std::uint8_t tag = 0;
    std::optional<std::string> name;
    std::optional<int> ctaRevision;
    std::vector<CtaDataBlock> ctaDataBlocks;
    std::optional<DisplayIdSectionSummary> displayId;

    bool operator==(const ExtensionBlockSummary&) const = default;

    // Block index (1 for the first extension) when the data hold all of it;
    // nothing outside the block is read.
    static std::optional<ExtensionBlockSummary> decode(const DisplayData& data, std::int32_t index);
    // Every extension block that the base block declares and the data hold
    // whole, in order; data must be an EDID.
    static std::vector<ExtensionBlockSummary> decodeDeclared(const DisplayData& data);
};
