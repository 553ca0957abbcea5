#pragma once

#include "data/block/DisplayData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The EDIDs of one product found in a collection, grouped by their bytes
// apart from the unit's own fields (serial number, serial text, week and
// year of manufacture) and the checksums: copies of one factory EDID taken
// from many monitors of a model differ in nothing else.
class EdidGroups {
public:
    enum class Verdict {
        taken,
        // Not an EDID at all.
        notEdid,
        otherProduct,
        // A damaged header or an invalid checksum.
        damaged,
        // Fewer blocks than the base block declares.
        blocksMissing,
    };

    // How a group's bytes compare with those of the monitor the search is
    // for, where its blocks can be trusted.
    enum class Match {
        equal,
        differs,
        // No block of the monitor's EDID is whole with a valid checksum.
        nothingReadable,
    };

    struct Group {
        // Of the group's entries the one whose bytes order first, so that
        // it never depends on the order the entries came in.
        DisplayData data;
        std::size_t count = 0;
        // The earliest and the latest year of manufacture (or model year)
        // among the entries.
        int firstYear = 0;
        int lastYear = 0;
        // Of the monitor's bytes, those the group lacks or holds otherwise,
        // the unit's fields and checksums apart; 0 when there is no
        // monitor's EDID to compare with.
        std::size_t difference = 0;
        // How the group compares with the monitor's readable blocks;
        // nothing when there is no monitor's EDID.
        std::optional<Match> match;
    };

    explicit EdidGroups(std::string productId);

    // Takes entry into its group when it is a sound EDID of the product.
    Verdict offer(const DisplayData& entry);

    // The most like own first (when given, with each group's match), then
    // the largest; equal ones
    // in the order of their bytes, so that the order never depends on the
    // order the entries came in.
    std::vector<Group> ordered(const std::optional<DisplayData>& own) const;

    // candidate against own's blocks that are whole and have a valid
    // checksum, the base block's header put back where it alone is damaged.
    static Match compare(const DisplayData& own, const DisplayData& candidate);

    // The product ID of an EDID, or of a damaged one from its manufacturer
    // and product code bytes while those still read as letters; nothing
    // otherwise, and nothing for a transfer fault.
    static std::optional<std::string> productIdOf(const DisplayData& data);

    // The bytes with the unit's fields and the checksum bytes set to 0.
    static std::vector<std::uint8_t> key(const DisplayData& data);

private:
    std::string product;
    // The groups' keys as text, which hashes and orders without the
    // compiler's doubts about comparing byte vectors; index into groups.
    std::unordered_map<std::string, std::size_t> index;
    std::vector<Group> groups;
    std::vector<std::string> keys;
};
