// The 24C02 model that the simulated monitors and the DDC tests both rely
// on behaves as the real part.

#include "simulators/common/Eeprom.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using testing::ElementsAre;

// Points the model at offset and reads length bytes; the pointer stays where the read stopped, so
// a later read() carries on from it.
std::vector<std::uint8_t> readFrom(Eeprom& eeprom, std::uint8_t offset, std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    eeprom.setPointer(offset);
    eeprom.read(bytes);
    return bytes;
}

TEST(EepromTest, ReadsRunOnAndWrapFromTheEndToTheStart)
{
    Eeprom eeprom;
    const std::array<std::uint8_t, 3> start{1, 2, 3};
    eeprom.program(start, 0);

    // Unprogrammed bytes read 0xFF. From 254 the read takes 254 and 255, wraps to 0..2 (1, 2, 3),
    // and the next read goes on at 3.
    EXPECT_THAT(readFrom(eeprom, 254, 5), ElementsAre(0xFF, 0xFF, 1, 2, 3));
    std::vector<std::uint8_t> next(1);
    eeprom.read(next);
    EXPECT_THAT(next, ElementsAre(0xFF));
}

TEST(EepromTest, PageWriteWrapsInsideItsPage)
{
    Eeprom eeprom;
    const std::array<std::uint8_t, 4> data{1, 2, 3, 4};
    eeprom.setPointer(6);

    // Pointer 6 in an 8-byte page: 1 and 2 land at 6 and 7, and 3 and 4 wrap to 0 and 1 of that
    // page, not 8 and 9.
    eeprom.write(data, 8);

    EXPECT_THAT(readFrom(eeprom, 0, 9), ElementsAre(3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 0xFF));
}

TEST(EepromTest, MoreThanAPageOverwritesThePagesStart)
{
    Eeprom eeprom;
    const std::array<std::uint8_t, 6> data{1, 2, 3, 4, 5, 6};
    eeprom.setPointer(4);

    // From 4 in a 4-byte page, 1..4 fill 4..7, then 5 and 6 wrap over 4 and 5.
    eeprom.write(data, 4);

    EXPECT_THAT(readFrom(eeprom, 4, 5), ElementsAre(5, 6, 3, 4, 0xFF));
}

TEST(EepromTest, PointerAfterAWriteStaysInThePage)
{
    Eeprom eeprom;
    const std::array<std::uint8_t, 2> data{1, 2};
    eeprom.setPointer(6);
    eeprom.write(data, 8);
    std::vector<std::uint8_t> next(1);

    // The write filled 6 and 7, so the pointer sits back at byte 0 of the page, still erased.
    eeprom.read(next);

    EXPECT_THAT(next, ElementsAre(0xFF));
    EXPECT_THAT(readFrom(eeprom, 0, 1), ElementsAre(0xFF));
}

}
