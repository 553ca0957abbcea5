#include "support/TestEeprom.h"
#include "support/TestBlocks.h"
#include "support/TestMonitor.h"

#include <gtest/gtest.h>

#include <vector>

// What the test monitor adds to the EEPROM model for the DDC tests: write
// protection and refused transfers. The model itself is tested on its own.

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TestEepromTest, ProtectedCellsAcknowledgeButKeepTheirBytes)
{
    TestMonitor monitor;
    monitor.eeprom(0xA0).program(TestBlocks::pattern(256));
    monitor.eeprom(0xA0).protectedFrom = 128;

    EXPECT_TRUE(monitor.write({0xA0, 120, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7}));
    EXPECT_TRUE(monitor.write({0xA0, 128, 0xEE}));

    EXPECT_EQ(monitor.eeprom(0xA0).contents()[120], 0xE0);
    EXPECT_EQ(monitor.eeprom(0xA0).contents()[128], 128);
}

TEST(TestEepromTest, RefusedTransfersStoreAndReturnNothing)
{
    TestMonitor monitor;
    monitor.refusedWrites = {0};
    monitor.refusedReads = {0};
    Bytes out{1};

    EXPECT_FALSE(monitor.write({0xA0, 0, 0xEE}));
    EXPECT_FALSE(monitor.read(0xA1, out, 1));

    EXPECT_EQ(monitor.eeprom(0xA0).contents()[0], 0xFF);
    EXPECT_EQ(out, Bytes{1});
}

}
