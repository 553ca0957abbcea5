/*
 * Counts the extension blocks that are both declared and actually present.
 */
#include "data/edid/EdidExtensions.h"

#include "data/block/DisplayDataLayout.h"

#include <algorithm>

namespace EdidExtensions {

std::int32_t held(const DisplayData& data)
{
    // Only whole blocks after the base count, since the division drops a trailing partial block.
    // Example: a declared 3 with data two blocks long gives 1.
    return std::min<std::int32_t>(byteAt(data, EdidLayout::extensionCountOffset),
                                  data.size() / EdidLayout::blockSize - 1);
}

} // namespace EdidExtensions
