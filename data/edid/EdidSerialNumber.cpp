/*
 * Reads and writes the base block's four-byte serial number.
 */
#include "data/edid/EdidSerialNumber.h"

#include "data/block/DisplayDataLayout.h"

std::uint32_t EdidSerialNumber::read(const DisplayData& data)
{
    std::uint32_t value = 0;
    // Starting at the last byte leaves the first byte lowest: bytes 01 02 03 04 read as
    // 0x04030201.
    for (std::int32_t i = EdidLayout::serialNumberSize - 1; i >= 0; --i) {
        value = value << 8 | byteAt(data, EdidLayout::serialNumberOffset + i);
    }
    return value;
}

void EdidSerialNumber::write(DisplayData& data, std::uint32_t value)
{
    for (std::int32_t i = 0; i < EdidLayout::serialNumberSize; ++i) {
        data.bytes[static_cast<std::size_t>(EdidLayout::serialNumberOffset + i)] =
            static_cast<std::uint8_t>(value >> (8 * i));
    }
    // Only block 0 changed, so only its checksum is fixed.
    data.fixChecksum(0, EdidLayout::blockSize);
}
