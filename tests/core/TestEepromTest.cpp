#include "support/TestEeprom.h"
#include "support/TestBlocks.h"
#include "support/TestMonitor.h"

#include <gtest/gtest.h>

#include <vector>

// The EEPROM model that the DDC tests rely on behaves as the real part.

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TestEepromTest, PageWriteWrapsInsideItsPage)
{
    TestEeprom eeprom;
    eeprom.program(TestBlocks::pattern(16));

    eeprom.write(Bytes{6, 0xE6, 0xE7, 0xE8, 0xE9});

    EXPECT_EQ(eeprom.contents(16), (Bytes{0xE8, 0xE9, 2, 3, 4, 5, 0xE6, 0xE7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(TestEepromTest, FourBytePagesKeepTheTailOfAnEightBytePacket)
{
    TestEeprom eeprom(4);
    eeprom.program(TestBlocks::pattern(16));

    eeprom.write(Bytes{8, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7});

    EXPECT_EQ(eeprom.contents(16), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 0xE4, 0xE5, 0xE6, 0xE7, 12, 13, 14, 15}));
}

TEST(TestEepromTest, SequentialReadWrapsAt256)
{
    TestEeprom eeprom;
    eeprom.program(TestBlocks::pattern(256));

    eeprom.write(Bytes{254});

    EXPECT_EQ(eeprom.read(4), (Bytes{254, 255, 0, 1}));
}

TEST(TestEepromTest, ProtectedCellsAcknowledgeButKeepTheirBytes)
{
    TestMonitor monitor;
    monitor.eeprom(0xA0).program(TestBlocks::pattern(256));
    monitor.eeprom(0xA0).protectedFrom = 128;

    EXPECT_TRUE(monitor.write({0xA0, 120, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7}));
    EXPECT_TRUE(monitor.write({0xA0, 128, 0xEE}));

    EXPECT_EQ(monitor.eeprom(0xA0).cells[120], 0xE0);
    EXPECT_EQ(monitor.eeprom(0xA0).cells[128], 128);
}

TEST(TestEepromTest, RefusedTransfersStoreAndReturnNothing)
{
    TestMonitor monitor;
    monitor.refusedWrites = {0};
    monitor.refusedReads = {0};
    Bytes out{1};

    EXPECT_FALSE(monitor.write({0xA0, 0, 0xEE}));
    EXPECT_FALSE(monitor.read(0xA1, out, 1));

    EXPECT_EQ(monitor.eeprom(0xA0).cells[0], 0xFF);
    EXPECT_EQ(out, Bytes{1});
}

}
