#include "support/TestEeprom.h"

#include <algorithm>

TestEeprom::TestEeprom(int pageLength)
    : pageSize(pageLength)
{
}

void TestEeprom::program(const std::vector<std::uint8_t>& bytes)
{
    chip.program(std::span(bytes).first(std::min<std::size_t>(bytes.size(), capacity)), 0);
}

std::vector<std::uint8_t> TestEeprom::contents(int length) const
{
    return {chip.contents().begin(), chip.contents().begin() + length};
}

void TestEeprom::write(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        return;
    }
    // The protected cells take part in the page write and then get their
    // old bytes back: the pointer moves on as over writable cells.
    auto kept = chip.contents();
    chip.setPointer(bytes[0]);
    chip.write(bytes.subspan(1), pageSize);
    std::copy_n(chip.contents().begin(), protectedFrom, kept.begin());
    chip.restore(kept);
}

std::vector<std::uint8_t> TestEeprom::read(int length)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    chip.read(bytes);
    return bytes;
}
