#pragma once

#include "data/block/DisplayData.h"

#include <cstddef>
#include <string>
#include <vector>

// How a block that may be written differs from the one the monitor holds:
// in bytes, and in the lines Details and info show for each, so that a user
// sees what would change before anything is written.
class BlockDifference {
public:
    // One of the report's fields whose value differs; a field only one of
    // the blocks carries has an empty value in the other.
    struct Line {
        std::wstring name;
        std::wstring held;
        std::wstring other;

        bool operator==(const Line&) const = default;
    };

    // other against held. The bytes counted are those a write of other
    // would send: a byte held lacks differs, held's bytes past other's end
    // stay as they are.
    static BlockDifference between(const DisplayData& held, const DisplayData& other);

    // "3 bytes differ from what the display holds." or "The display holds
    // the same bytes."
    std::wstring bytesReport() const;

    std::size_t bytes = 0;
    // In the order held's report gives them, then those only other has.
    std::vector<Line> lines;
};
