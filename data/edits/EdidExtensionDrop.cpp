#include "data/edits/EdidExtensionDrop.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidExtensions.h"

#include <algorithm>

namespace {

void setExtensionCount(DisplayData& data, std::int32_t count)
{
    data.bytes.resize(static_cast<std::size_t>((count + 1) * EdidLayout::blockSize));
    data.bytes[static_cast<std::size_t>(EdidLayout::extensionCountOffset)] = static_cast<std::uint8_t>(count);
    data.fixChecksum(0, EdidLayout::blockSize);
}

// A block map in block 1 gives the tags of blocks 2 to 127, one a byte from
// its byte 1; the removed block's entry goes and the later ones move up. A
// block after 127 has no entry in it.
void removeFromBlockMap(DisplayData& data, std::int32_t index)
{
    const std::int32_t map = EdidLayout::blockSize;
    const std::int32_t lastMapped = EdidLayout::blockSize - 1;
    if (index < 2 || index > lastMapped || byteAt(data, map) != EdidLayout::blockMapTag) {
        return;
    }
    const auto entry = data.bytes.begin() + map + index - 1;
    const auto end = data.bytes.begin() + map + EdidLayout::blockSize - 1;
    std::copy(entry + 1, end, entry);
    *(end - 1) = 0x00;
    data.fixChecksum(map, EdidLayout::blockSize);
}

} // namespace

void EdidExtensionDrop::drop(DisplayData& data, std::int32_t index)
{
    const std::int32_t held = EdidExtensions::held(data);
    if (index < 1 || index > held) {
        throw L"There is no such extension block.";
    }
    removeFromBlockMap(data, index);
    const auto begin = data.bytes.begin() + index * EdidLayout::blockSize;
    data.bytes.erase(begin, begin + EdidLayout::blockSize);
    setExtensionCount(data, held - 1);
}

void EdidExtensionDrop::dropAll(DisplayData& data)
{
    setExtensionCount(data, 0);
}
