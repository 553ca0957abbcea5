/*
 * Tests readBlock of a TestDisplay against a TestMonitor that emulates EEPROMs on a bus and logs
 * each transfer as a BusEvent. A read must write offset 0 to the device address, wait 10 ms, then
 * read 256 bytes from the next address. Only as many bytes as the block declares are kept. When a
 * transfer is refused or the device is absent, readBlock returns false and the target block object
 * and its bytes stay as they were.
 */
#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "display/DisplayImpl.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<BusEvent>;

class DisplayReadTest : public testing::Test {
protected:
    std::shared_ptr<TestMonitor> monitor = std::make_shared<TestMonitor>();
    TestDisplay display{monitor};
    // Starts out holding 0x12, 0x34, so the failure tests can see the target was neither replaced
    // nor overwritten.
    DisplayDataPtr target{std::make_unique<DisplayData>(Bytes{0x12, 0x34})};
};

class DisplayReadAddressTest : public DisplayReadTest, public testing::WithParamInterface<std::uint8_t> {};

TEST_P(DisplayReadAddressTest, SetsOffsetZeroWaitsAndReadsAllBytesAtReadAddress)
{
    const std::uint8_t address = GetParam();
    TestEeprom& eeprom = monitor->eeprom(address);
    eeprom.program(TestBlocks::pattern(256));
    // Leave the EEPROM's address pointer somewhere other than 0.
    eeprom.read(37);

    // The pointer was left at 37, so the offset write is what makes the read start from byte 0.
    ASSERT_TRUE(display.readBlock(address, target));

    // The read address is the device address plus one; a device at 0xA0, for example, is read at
    // 0xA1.
    const Log expected{
        BusEvent::write({address, 0x00}),
        BusEvent::wait(10ms),
        BusEvent::read(static_cast<std::uint8_t>(address + 1), 256),
    };
    EXPECT_EQ(monitor->log, expected);
    EXPECT_EQ(target->bytes, TestBlocks::pattern(256));
}

INSTANTIATE_TEST_SUITE_P(EdidAndDisplayId, DisplayReadAddressTest,
                         testing::Values(Oskal::DisplayImpl::edidAddress, Oskal::DisplayImpl::displayIdAddress));

// size is what the block keeps and expectedSize what its contents declare. EdidWithThreeExtensions
// declares 512 bytes (128 for the base block plus three 128-byte extensions) but keeps only 256.
struct StoredCase {
    const char* name;
    Bytes eeprom;
    int size;
    int fullSize;
    int expectedSize;
};

class DisplayReadStoredTest : public DisplayReadTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(DisplayReadStoredTest, KeepsWhatTheBlockDeclaresUpTo256Bytes)
{
    const StoredCase& c = GetParam();
    monitor->eeprom(0xA0).program(c.eeprom);

    ASSERT_TRUE(display.readBlock(0xA0, target));

    EXPECT_EQ(target->size(), c.size);
    EXPECT_EQ(target->fullSize, c.fullSize);
    EXPECT_EQ(target->expectedSize(), c.expectedSize);
    // Compared with the first size bytes of the EEPROM, so the kept bytes are the start of the
    // device contents.
    EXPECT_EQ(target->bytes, monitor->eeprom(0xA0).contents(c.size));
}

const Bytes displayIdSection = TestBlocks::displayId("XYZ", 0x0102, "Panel");

INSTANTIATE_TEST_SUITE_P(
    Blocks, DisplayReadStoredTest,
    testing::Values(StoredCase{"EdidWithoutExtensions", TestBlocks::edid("DEL", 0x4321, "U2720Q"), 128, 128, 128},
                    StoredCase{"EdidWithOneExtension", TestBlocks::edid("DEL", 0x4321, "U2720Q", 1), 256, 256, 256},
                    StoredCase{"EdidWithThreeExtensions", TestBlocks::edid("DEL", 0x4321, "U2720Q", 3), 256, 256, 512},
                    StoredCase{"NeitherEdidNorDisplayId", TestBlocks::pattern(256), 256, 256, 256},
                    StoredCase{"DisplayIdSection", displayIdSection, static_cast<int>(displayIdSection.size()),
                               static_cast<int>(displayIdSection.size()), static_cast<int>(displayIdSection.size())}),
    CaseName());

// Which transfers the monitor refuses, with {0} refusing the first one, and the log expected up to
// and including the refused transfer.
struct FailureCase {
    const char* name;
    std::set<int> refusedWrites;
    std::set<int> refusedReads;
    Log log;
};

class DisplayReadFailureTest : public DisplayReadTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(DisplayReadFailureTest, ReportsFalseAndLeavesTargetAlone)
{
    const FailureCase& c = GetParam();
    monitor->eeprom(0xA0).program(TestBlocks::edid("DEL", 0x4321, "U2720Q"));
    monitor->refusedWrites = c.refusedWrites;
    monitor->refusedReads = c.refusedReads;
    // Holding the raw pointer lets the test check that readBlock did not swap in a new block on
    // failure.
    const DisplayData* const held = target.get();

    EXPECT_FALSE(display.readBlock(0xA0, target));

    EXPECT_EQ(monitor->log, c.log);
    EXPECT_EQ(target.get(), held);
    EXPECT_EQ(target->bytes, (Bytes{0x12, 0x34}));
}

// A refused offset write ends the read at once, with no wait and no read logged.
INSTANTIATE_TEST_SUITE_P(
    Transfers, DisplayReadFailureTest,
    testing::Values(FailureCase{"OffsetWriteRefusedSoNothingIsRead", {0}, {}, {BusEvent::write({0xA0, 0x00}, false)}},
                    FailureCase{
                        "ReadRefused",
                        {},
                        {0},
                        {BusEvent::write({0xA0, 0x00}), BusEvent::wait(10ms), BusEvent::read(0xA1, 256, false)}}),
    CaseName());

TEST_F(DisplayReadTest, ReadFromAbsentDeviceFails)
{
    // With no device at 0xA4 the read fails and the target keeps its bytes.
    monitor->devices.erase(0xA4);

    EXPECT_FALSE(display.readBlock(0xA4, target));
    EXPECT_EQ(target->bytes, (Bytes{0x12, 0x34}));
}

TEST_F(DisplayReadTest, NewDisplayHoldsTwoEmptyBlocks)
{
    ASSERT_TRUE(display.edid);
    ASSERT_TRUE(display.displayId);
    EXPECT_EQ(display.edid->size(), 0);
    EXPECT_EQ(display.displayId->size(), 0);
    // Two separate objects, so filling one block never shows up in the other.
    EXPECT_NE(display.edid.get(), display.displayId.get());
}

}
