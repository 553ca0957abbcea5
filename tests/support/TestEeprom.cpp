#include "support/TestEeprom.h"

#include <algorithm>

TestEeprom::TestEeprom(int pageLength)
    : pageSize(pageLength)
{
    cells.fill(0xFF);
}

void TestEeprom::program(const std::vector<std::uint8_t>& bytes)
{
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), capacity), cells.begin());
}

std::vector<std::uint8_t> TestEeprom::contents(int length) const
{
    return {cells.begin(), cells.begin() + length};
}

void TestEeprom::write(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        return;
    }
    const int pageStart = bytes[0] / pageSize * pageSize;
    int inPage = bytes[0] - pageStart;
    for (const std::uint8_t byte : bytes.subspan(1)) {
        const int offset = pageStart + inPage;
        if (offset < protectedFrom) {
            cells[offset] = byte;
        }
        inPage = (inPage + 1) % pageSize;
    }
    pointer = static_cast<std::uint8_t>(pageStart + inPage);
}

std::vector<std::uint8_t> TestEeprom::read(int length)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < length; ++i) {
        bytes.push_back(cells[pointer]);
        // The 8-bit pointer wraps from 255 to 0.
        pointer = static_cast<std::uint8_t>(pointer + 1);
    }
    return bytes;
}
