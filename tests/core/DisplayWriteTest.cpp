/*
 * Tests how the display writes a block to a monitor's EEPROM over a simulated bus. Each test
 * programs a TestEeprom behind a TestMonitor and calls writeBlock or writeAndVerify. It then
 * compares the monitor's event log with one built from the same helpers, and checks the stored
 * bytes and the display's cached block. The fixture hands one shared monitor to the TestDisplay,
 * so the test and the display see the same log and EEPROM. Refused writes and reads are injected
 * by transfer number through refusedWrites and refusedReads, set before the call under test.
 */
#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "display/DisplayImpl.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<BusEvent>;

// Bus address of the EDID EEPROM: each packet starts with it, and read-backs read from address +
// 1.
constexpr std::uint8_t address = 0xA0;
// Refused attempts after which appendAttempts treats a packet as never sent; the retry cases give
// 10 for such a packet.
constexpr int attemptsPerPacket = 10;

Bytes slice(const Bytes& bytes, int start, int length)
{
    const auto first = bytes.begin() + start;
    // The length is clipped to what remains, so slice(desired, 248, 8) of a 250-byte block yields
    // only bytes 248 and 249.
    return {first, first + std::min(length, static_cast<int>(bytes.size()) - start)};
}

Bytes with(Bytes bytes, int offset, const Bytes& replacement)
{
    // Overwrites in place without growing, so replacement must fit. For example, with(full, 37,
    // {0xEE}) changes byte 37 and keeps all 256 bytes.
    std::copy(replacement.begin(), replacement.end(), bytes.begin() + offset);
    return bytes;
}

Bytes packet(int offset, const Bytes& data)
{
    // Sized once: growing a two-byte vector trips GCC 12's array-bounds
    // check in the i686 build.
    Bytes bytes(2 + data.size());
    bytes[0] = address;
    // The offset is cast to one byte, so only offsets 0 to 255 can be addressed; the 257-byte case
    // relies on this limit.
    bytes[1] = static_cast<std::uint8_t>(offset);
    std::copy(data.begin(), data.end(), bytes.begin() + 2);
    return bytes;
}

// An accepted packet and the write-cycle wait after it.
void appendSent(Log& log, const Bytes& sent)
{
    log.push_back(BusEvent::write(sent));
    // Every accepted write is followed by a 10 ms write-cycle wait in the expected log.
    log.push_back(BusEvent::wait(10ms));
}

// Packets carrying desired's bytes from each offset: a page of up to 8, or one.
Log packetsAt(const Bytes& desired, const std::vector<int>& offsets, bool pageMode)
{
    Log log;
    // Packets are logged in the order the offsets are given, so callers list them from the highest
    // offset down.
    for (const int offset : offsets) {
        appendSent(log, packet(offset, slice(desired, offset, pageMode ? 8 : 1)));
    }
    return log;
}

void appendReadBack(Log& log)
{
    // A read-back first writes offset 0 as a bare two-byte packet, waits, then reads all 256 bytes
    // from the read address.
    log.push_back(BusEvent::write({address, 0x00}));
    log.push_back(BusEvent::wait(10ms));
    log.push_back(BusEvent::read(address + 1, 256));
}

DisplayDataPtr blockOf(const Bytes& bytes)
{
    auto block = std::make_unique<DisplayData>(bytes);
    // Size limits are applied as for a block read from the monitor, so cached blocks here compare
    // like real read-backs.
    block->applySizeLimits();
    return DisplayDataPtr(std::move(block));
}

class DisplayWriteTest : public testing::Test {
protected:
    // Shared with the display, so the log and EEPROM the display drives are the ones the test
    // inspects.
    std::shared_ptr<TestMonitor> monitor = std::make_shared<TestMonitor>();
    TestDisplay display{monitor};

    TestEeprom& eeprom()
    {
        // Returns a reference, so prepare can replace the whole EEPROM at this address by
        // assigning to it.
        return monitor->eeprom(address);
    }
};

// Which packets writeBlock sends.

struct WriteCase {
    const char* name;
    bool pageMode;
    Bytes current;
    Bytes desired;
    // Offsets of the packets expected from writeBlock, highest first; empty means nothing is sent.
    std::vector<int> offsets;
};

class WriteBlockTest : public DisplayWriteTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteBlockTest, SendsOnlyWhatDiffersFromTheEndDown)
{
    const WriteCase& c = GetParam();
    eeprom().program(c.current);
    // Expected final contents: the monitor's bytes with desired laid over from offset 0, the rest
    // untouched.
    const Bytes stored = with(eeprom().contents(), 0, c.desired);

    EXPECT_TRUE(display.writeBlock(address, DisplayData(c.current), DisplayData(c.desired), c.pageMode));

    EXPECT_EQ(monitor->log, packetsAt(c.desired, c.offsets, c.pageMode));
    // The monitor keeps every byte beyond desired's length.
    EXPECT_EQ(eeprom().contents(), stored);
}

// Page offsets from last down to 0 in steps of 8; from 248 this gives 32 offsets, 248, 240, …, 0.
std::vector<int> everyPageDownFrom(int last)
{
    std::vector<int> offsets;
    for (int offset = last; offset >= 0; offset -= 8) {
        offsets.push_back(offset);
    }
    return offsets;
}

const Bytes edidWithExtension = TestBlocks::edid("DEL", 0x4321, "U2720Q", 1);
// The same EDID without its extension differs in bytes 126 and 127 only.
const Bytes edidAlone = TestBlocks::edid("DEL", 0x4321, "U2720Q");
const Bytes full = TestBlocks::pattern(256);

// Worked cases: bytes 126 and 127 lie in the page at 120, so page mode sends one packet there and
// byte mode sends 127, then 126. With 100 bytes current and 200 desired, bytes 100 to 199 are new,
// so pages 192 down to 96 go out; page 96 holds byte 100. A change at byte 200 beyond a 128-byte
// desired sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Blocks, WriteBlockTest,
    testing::Values(
        WriteCase{"PagesEqualBlocks", true, full, full, {}}, WriteCase{"BytesEqualBlocks", false, full, full, {}},
        WriteCase{"PagesShorterEdidDifferingInBytes126And127", true, edidWithExtension, edidAlone, {120}},
        WriteCase{"BytesShorterEdidDifferingInBytes126And127", false, edidWithExtension, edidAlone, {127, 126}},
        WriteCase{"PagesOver250BytesOverEmptyCurrent", true, {}, TestBlocks::pattern(250), everyPageDownFrom(248)},
        WriteCase{"BytesOverEmptyCurrent", false, {}, TestBlocks::pattern(5), {4, 3, 2, 1, 0}},
        WriteCase{"PagesPartialLastPage", true, {}, TestBlocks::pattern(3), {0}},
        WriteCase{"PagesDesiredLongerThanCurrent",
                  true,
                  TestBlocks::pattern(100),
                  TestBlocks::pattern(200),
                  {192, 184, 176, 168, 160, 152, 144, 136, 128, 120, 112, 104, 96}},
        WriteCase{"BytesDesiredLongerThanCurrent",
                  false,
                  TestBlocks::pattern(4),
                  with(TestBlocks::pattern(8), 1, {0xEE}),
                  {7, 6, 5, 4, 1}},
        WriteCase{"PagesOneChangedByte", true, full, with(full, 37, {0xEE}), {32}},
        WriteCase{"BytesOneChangedByte", false, full, with(full, 37, {0xEE}), {37}},
        WriteCase{"PagesFirstAndLastByte", true, full, with(with(full, 0, {0xEE}), 255, {0xEE}), {248, 0}},
        WriteCase{"PagesDifferenceOnlyBeyondDesired", true, with(full, 200, {0xEE}), TestBlocks::pattern(128), {}},
        WriteCase{"BytesDifferenceOnlyBeyondDesired", false, with(full, 200, {0xEE}), TestBlocks::pattern(128), {}}),
    CaseName());

TEST_F(DisplayWriteTest, ShorterEdidOverLongerBlockSendsOnePageWithBytes120To127)
{
    eeprom().program(edidWithExtension);

    EXPECT_TRUE(display.writeBlock(address, DisplayData(edidWithExtension), DisplayData(edidAlone), true));

    Log expected;
    appendSent(expected, packet(120, slice(edidAlone, 120, 8)));
    EXPECT_EQ(monitor->log, expected);
    // Bytes 128 to 255 keep the extension, since only desired's 128 bytes are written.
    EXPECT_EQ(eeprom().contents(), with(edidWithExtension, 0, edidAlone));
}

TEST_F(DisplayWriteTest, Over250BytesFirstPacketCarriesTwoBytesAtOffset248)
{
    const Bytes desired = TestBlocks::pattern(250);

    EXPECT_TRUE(display.writeBlock(address, DisplayData(), DisplayData(desired), true));

    // 32 packets, each a write plus its wait, give 64 events; the first packet carries just the
    // two bytes left at 248.
    ASSERT_EQ(monitor->log.size(), 64u);
    EXPECT_EQ(monitor->log.front(), BusEvent::write({address, 248, 248, 249}));
    // Event 62 is the last write, the full page at offset 0; pattern bytes here hold their own
    // index.
    EXPECT_EQ(monitor->log[62], BusEvent::write({address, 0, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(eeprom().contents(250), desired);
}

TEST_F(DisplayWriteTest, EmptyBlockSendsNothing)
{
    for (const bool pageMode : {true, false}) {
        // Returns true in both modes even though current is full and desired is empty.
        EXPECT_TRUE(display.writeBlock(address, DisplayData(full), DisplayData(), pageMode));
    }
    EXPECT_TRUE(monitor->log.empty());
}

TEST_F(DisplayWriteTest, BlockLongerThanTheOffsetCanReachIsRefusedUnsent)
{
    // 257 bytes need offset 256, which one offset byte cannot carry.
    const DisplayData tooLong(TestBlocks::pattern(257));

    for (const bool pageMode : {true, false}) {
        EXPECT_FALSE(display.writeBlock(address, DisplayData(), tooLong, pageMode));
    }
    EXPECT_TRUE(monitor->log.empty());
}

// Retries: refused packets are tried again after 10 ms, 10 attempts in all.

TEST_F(DisplayWriteTest, PacketRefusedTwiceThenAccepted)
{
    const Bytes desired = with(full, 0, {0xEE});
    eeprom().program(full);
    // Transfer numbers count every write attempt, so the page at 0 is refused twice and accepted
    // at its third attempt.
    monitor->refusedWrites = {0, 1};

    EXPECT_TRUE(display.writeBlock(address, DisplayData(full), DisplayData(desired), true));

    const Bytes sent = packet(0, slice(desired, 0, 8));
    const Log expected{
        BusEvent::write(sent, false), BusEvent::wait(10ms),  BusEvent::write(sent, false),
        BusEvent::wait(10ms),         BusEvent::write(sent), BusEvent::wait(10ms),
    };
    EXPECT_EQ(monitor->log, expected);
    EXPECT_EQ(eeprom().contents(), desired);
}

TEST_F(DisplayWriteTest, BytePacketIsRetriedToo)
{
    const Bytes desired = with(full, 9, {0xEE});
    // Only write 0 is refused, so the single byte packet succeeds on its second attempt.
    monitor->refusedWrites = {0};

    EXPECT_TRUE(display.writeBlock(address, DisplayData(full), DisplayData(desired), false));

    const Log expected{
        BusEvent::write({address, 9, 0xEE}, false),
        BusEvent::wait(10ms),
        BusEvent::write({address, 9, 0xEE}),
        BusEvent::wait(10ms),
    };
    EXPECT_EQ(monitor->log, expected);
}

struct RetryCase {
    const char* name;
    // Write transfer numbers to refuse, counted across all packets and attempts.
    std::set<int> refusedWrites;
    // Refused attempts of each packet in sending order; 10 means it never got
    // through.
    std::vector<int> refusals;
    // Expected return of writeBlock.
    bool result;
};

class WriteRetryTest : public DisplayWriteTest, public testing::WithParamInterface<RetryCase> {};

// count consecutive numbers from first, e.g. range(1, 10) is 1 to 10.
std::set<int> range(int first, int count)
{
    std::set<int> numbers;
    for (int i = first; i < first + count; ++i) {
        numbers.insert(i);
    }
    return numbers;
}

// Every attempt of one packet: a wait before each retry, and a wait after
// the accepted one.
void appendAttempts(Log& log, const Bytes& sent, int refusals)
{
    // With 2 refusals this logs refused, wait, refused, then wait and the accepted write and its
    // wait. With 10 it logs ten refused writes with nine waits between them and nothing after.
    for (int attempt = 0; attempt < std::min(refusals, attemptsPerPacket); ++attempt) {
        if (attempt > 0) {
            log.push_back(BusEvent::wait(10ms));
        }
        log.push_back(BusEvent::write(sent, false));
    }
    // A packet refused every time ends the log, since no further packet is expected after it.
    if (refusals < attemptsPerPacket) {
        if (refusals > 0) {
            log.push_back(BusEvent::wait(10ms));
        }
        appendSent(log, sent);
    }
}

TEST_P(WriteRetryTest, RetriesEachPacketUpToTenAttemptsAndStopsAtAFailedOne)
{
    const RetryCase& c = GetParam();
    // Pages 16, 8 and 0 differ.
    const Bytes current = TestBlocks::pattern(24);
    // One changed byte in each 8-byte page makes page mode send three packets.
    const Bytes desired = with(with(with(current, 0, {0xE0}), 8, {0xE8}), 16, {0xF0});
    monitor->refusedWrites = c.refusedWrites;

    EXPECT_EQ(display.writeBlock(address, DisplayData(current), DisplayData(desired), true), c.result);

    Log expected;
    // Sending order is from the end down, matching refusals' order.
    const int offsets[] = {16, 8, 0};
    // A failed case lists fewer refusals than packets, so pages after the failing one add nothing
    // to the expected log.
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
        appendAttempts(expected, packet(offsets[i], slice(desired, offsets[i], 8)), c.refusals[i]);
    }
    EXPECT_EQ(monitor->log, expected);
}

// In EachRefusedOnce, page 16 uses writes 0 and 1, page 8 uses 2 and 3, and page 0 uses 4 and 5.
// In SecondNeverAccepted, page 16 is accepted at write 0 and page 8 is refused at writes 1 to 10.
INSTANTIATE_TEST_SUITE_P(Refusals, WriteRetryTest,
                         testing::Values(RetryCase{"NoneRefused", {}, {0, 0, 0}, true},
                                         RetryCase{"FirstRefusedTwice", {0, 1}, {2, 0, 0}, true},
                                         RetryCase{"EachRefusedOnce", {0, 2, 4}, {1, 1, 1}, true},
                                         RetryCase{"AcceptedAtTenthAttempt", range(0, 9), {9, 0, 0}, true},
                                         RetryCase{"FirstNeverAcceptedSoNoLowerPage", range(0, 10), {10}, false},
                                         RetryCase{"SecondNeverAcceptedSoNoLowerPage", range(1, 10), {0, 10}, false}),
                         CaseName());

TEST_F(DisplayWriteTest, PacketThatNeverGetsThroughStoresNothingBelowIt)
{
    const Bytes current = TestBlocks::pattern(24);
    // Page 8 is unchanged, so only pages 16 and 0 are sent: 16 at write 0, and 0 refused at writes
    // 1 to 10.
    const Bytes desired = with(with(current, 0, {0xE0}), 16, {0xF0});
    eeprom().program(current);
    monitor->refusedWrites = range(1, 10);

    EXPECT_FALSE(display.writeBlock(address, DisplayData(current), DisplayData(desired), true));

    // Page 16 is stored and page 0 keeps current's bytes.
    EXPECT_EQ(eeprom().contents(24), with(current, 16, {0xF0}));
}

// writeAndVerify: page pass, read-back, write-protection test, byte pass,
// verification.

const Bytes before = TestBlocks::pattern(256);
// Its last two bytes are listed in stillDiffering at neither 14 nor 15, so only bytes 8 to 13
// change here.
const Bytes page8{0xA0, 0xA1, 0xA2, 0xA3, 0xA0, 0xA1, 0x0E, 0x0F};
const Bytes page200{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7};
// Two changed pages, at 8 and 200, so the page pass sends two packets.
const Bytes desired = with(with(before, 8, page8), 200, page200);
// A monitor with 4-byte pages keeps the second half of each 8-byte packet
// over the first half of the page and leaves the second half as it was.
const Bytes afterFourBytePages = with(with(before, 8, {0xA0, 0xA1, 0x0E, 0x0F}), 200, {0xB4, 0xB5, 0xB6, 0xB7});
// Bytes of desired that such a monitor still lacks, from the end down.
const std::vector<int> stillDiffering{207, 206, 205, 204, 203, 202, 201, 200, 13, 12, 11, 10};
// A monitor that protects its upper half stores only page 8.
const Bytes afterUpperHalfProtected = with(before, 8, page8);

class WriteAndVerifyTest : public DisplayWriteTest {
protected:
    void prepare(int pageSize, int protectedFrom = TestEeprom::capacity)
    {
        // A fresh EEPROM with the given page size replaces the one at address; a protectedFrom
        // equal to capacity leaves nothing write-protected.
        eeprom() = TestEeprom(pageSize);
        eeprom().protectedFrom = protectedFrom;
        eeprom().program(before);
        // The cache starts as the monitor's current block, which writeAndVerify may replace.
        display.edid = blockOf(before);
    }

    static Log pagePass()
    {
        // Both changed pages, highest first, as every writeAndVerify case here begins.
        return packetsAt(desired, {200, 8}, true);
    }
};

TEST_F(WriteAndVerifyTest, FullPageMonitorNeedsOnlyThePagePass)
{
    // Pages match packets, so the first read-back already equals desired and no byte pass follows.
    prepare(8);

    display.writeAndVerify(address, display.edid, DisplayData(desired), eeprom().contents());

    Log expected = pagePass();
    appendReadBack(expected);
    EXPECT_EQ(monitor->log, expected);
    EXPECT_EQ(display.edid->bytes, desired);
    EXPECT_EQ(eeprom().contents(), desired);
}

TEST_F(WriteAndVerifyTest, DisplayIdGoesToItsOwnAddress)
{
    monitor->eeprom(0xA4).program(before);
    display.displayId = blockOf(before);

    display.writeAndVerify(0xA4, display.displayId, DisplayData(desired), monitor->eeprom(0xA4).contents());

    // The first packet is the same page-200 packet, sent to 0xA4 instead of address.
    EXPECT_EQ(monitor->log.front(), BusEvent::write(with(packet(200, page200), 0, {0xA4})));
    EXPECT_EQ(monitor->log.back(), BusEvent::read(0xA5, 256));
    EXPECT_EQ(monitor->eeprom(0xA4).contents(), desired);
    // The EEPROM at address is never touched and still holds a default EEPROM's contents.
    EXPECT_EQ(eeprom().contents(), TestEeprom().contents());
    EXPECT_EQ(display.displayId->bytes, desired);
}

TEST_F(WriteAndVerifyTest, MonitorStoringPartOfEachPageGetsTheRestByteByByte)
{
    // Half of each packet is lost, so the read-back differs in stillDiffering's bytes and a second
    // read-back checks the byte pass.
    prepare(4);

    display.writeAndVerify(address, display.edid, DisplayData(desired), eeprom().contents());

    Log expected = pagePass();
    appendReadBack(expected);
    const Log bytePass = packetsAt(desired, stillDiffering, false);
    expected.insert(expected.end(), bytePass.begin(), bytePass.end());
    appendReadBack(expected);
    EXPECT_EQ(monitor->log, expected);
    EXPECT_EQ(display.edid->bytes, desired);
    EXPECT_EQ(eeprom().contents(), desired);
}

TEST_F(WriteAndVerifyTest, ShorterEdidLeavesTheMonitorsExtensionInPlace)
{
    // No prepare: the default EEPROM takes whole pages, so one page at 120 suffices.
    eeprom().program(edidWithExtension);
    display.edid = blockOf(edidWithExtension);

    display.writeAndVerify(address, display.edid, DisplayData(edidAlone), eeprom().contents());

    Log expected;
    appendSent(expected, packet(120, slice(edidAlone, 120, 8)));
    appendReadBack(expected);
    EXPECT_EQ(monitor->log, expected);
    // The read-back now declares no extension and is trimmed to 128 bytes.
    EXPECT_EQ(display.edid->bytes, edidAlone);
    EXPECT_EQ(eeprom().contents(), with(edidWithExtension, 0, edidAlone));
}

// A monitor whose extension count was corrupted to 0 declares 128 bytes;
// bytes 128-255 behind it still change, and the write-protect test sees them.
TEST_F(WriteAndVerifyTest, BytesPastTheDeclaredBlockCountAsAChange)
{
    Bytes corrupted = edidWithExtension;
    // Byte 126 holds the extension count; the block now declares 128 bytes but the EEPROM still
    // holds 256.
    corrupted[126] = 0;
    eeprom().program(corrupted);
    display.edid = blockOf(corrupted);
    // The change lies entirely in bytes 200 to 207, past the declared block.
    const Bytes desiredUpperHalf = with(corrupted, 200, page200);

    display.writeAndVerify(address, display.edid, DisplayData(desiredUpperHalf), eeprom().contents());

    EXPECT_EQ(eeprom().contents(), desiredUpperHalf);
}

// The read-back is compared with every byte of desired, not only with the
// block it declares.
TEST_F(WriteAndVerifyTest, VerificationCoversBytesPastTheDeclaredBlock)
{
    Bytes corrupted = edidWithExtension;
    corrupted[126] = 0;
    eeprom().program(corrupted);
    // Bytes from 128 on cannot be stored, so page 200 never takes and verification must find it.
    eeprom().protectedFrom = 128;
    display.edid = blockOf(corrupted);
    Bytes desiredBoth = with(corrupted, 200, page200);
    // Byte 8 also changes, inside the declared block, and is writable.
    desiredBoth[8] ^= 0x01;

    EXPECT_THROW(display.writeAndVerify(address, display.edid, DisplayData(desiredBoth), eeprom().contents()),
                 const wchar_t*);
}

TEST_F(WriteAndVerifyTest, WriteProtectedMonitorGetsNoBytePass)
{
    // protectedFrom 0 protects every byte, so the read-back after the page pass shows no change at
    // all.
    prepare(8, 0);

    try {
        display.writeAndVerify(address, display.edid, DisplayData(desired), eeprom().contents());
        // Reached only when writeAndVerify returns without throwing.
        FAIL() << "nothing raised";
    } catch (const wchar_t* message) {
        EXPECT_STREQ(message, L"Display is write-protected.");
    }

    // The read-back ends the log: no byte pass is attempted.
    Log expected = pagePass();
    appendReadBack(expected);
    EXPECT_EQ(monitor->log, expected);
}

TEST_F(WriteAndVerifyTest, DesiredMayBeTheCachesOwnBlock)
{
    prepare(8);
    // The cache now already holds desired's bytes.
    display.edid = blockOf(desired);

    // The monitor is believed to hold the cache's block already.
    display.writeAndVerify(address, display.edid, *display.edid, display.edid->bytes);

    EXPECT_EQ(eeprom().contents(), desired);
    EXPECT_EQ(display.edid->bytes, desired);
}

// What each outcome raises and leaves in the cache: the block held before
// after a failed page pass, desired after an accepted pass whose read-back
// failed, and the read-back block in every other case.
struct OutcomeCase {
    const char* name;
    int pageSize;
    // First protected byte; 256 means none.
    int protectedFrom;
    std::set<int> refusedWrites;
    std::set<int> refusedReads;
    // Expected message, or nullptr when no exception is expected.
    const wchar_t* message;
    // Bytes expected in display.edid afterwards.
    Bytes cache;
};

class WriteAndVerifyOutcomeTest : public WriteAndVerifyTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(WriteAndVerifyOutcomeTest, RaisesTheFailureAndLeavesTheLastBelievedBlock)
{
    const OutcomeCase& c = GetParam();
    prepare(c.pageSize, c.protectedFrom);
    monitor->refusedWrites = c.refusedWrites;
    monitor->refusedReads = c.refusedReads;

    // Stays nullptr when writeAndVerify returns normally.
    const wchar_t* raised = nullptr;
    try {
        display.writeAndVerify(address, display.edid, DisplayData(desired), eeprom().contents());
    } catch (const wchar_t* message) {
        raised = message;
    }

    if (c.message == nullptr) {
        EXPECT_EQ(raised, nullptr) << "raised";
    } else {
        EXPECT_STREQ(raised, c.message);
    }
    EXPECT_EQ(display.edid->bytes, c.cache);
}

// Transfer numbers with 4-byte pages: writes 0-1 page pass, 2 read-back
// offset, 3-14 byte pass, 15 read-back offset; reads 0 and 1 read-backs.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WriteAndVerifyOutcomeTest,
    testing::Values(
        OutcomeCase{"FullPagesWritten", 8, 256, {}, {}, nullptr, desired},
        OutcomeCase{"PartialPagesCompletedByBytes", 4, 256, {}, {}, nullptr, desired},
        OutcomeCase{"FirstPageNeverAccepted", 8, 256, range(0, 10), {}, L"Failed to write data.", before},
        OutcomeCase{"SecondPageNeverAccepted", 8, 256, range(1, 10), {}, L"Failed to write data.", before},
        OutcomeCase{"FirstReadBackRefused", 4, 256, {}, {0}, L"Failed to read data.", desired},
        OutcomeCase{"FirstReadBackOffsetRefused", 4, 256, {2}, {}, L"Failed to read data.", desired},
        OutcomeCase{"WriteProtected", 8, 0, {}, {}, L"Display is write-protected.", before},
        OutcomeCase{
            "FirstBytePacketNeverAccepted", 4, 256, range(3, 10), {}, L"Failed to write data.", afterFourBytePages},
        OutcomeCase{
            "ThirdBytePacketNeverAccepted", 4, 256, range(5, 10), {}, L"Failed to write data.", afterFourBytePages},
        OutcomeCase{"SecondReadBackRefused", 4, 256, {}, {1}, L"Failed to read data.", desired},
        OutcomeCase{"UpperHalfProtected", 8, 128, {}, {}, L"Failed to verify data.", afterUpperHalfProtected}),
    CaseName());

TEST_F(WriteAndVerifyTest, UpperHalfProtectedMonitorGetsBytePassThenFailsVerification)
{
    prepare(8, 128);

    EXPECT_THROW(display.writeAndVerify(address, display.edid, DisplayData(desired), eeprom().contents()),
                 const wchar_t*);

    Log expected = pagePass();
    appendReadBack(expected);
    // Page 8 was stored whole, so only page 200's bytes go byte by byte and all stay unwritten.
    const Log bytePass = packetsAt(desired, {207, 206, 205, 204, 203, 202, 201, 200}, false);
    expected.insert(expected.end(), bytePass.begin(), bytePass.end());
    appendReadBack(expected);
    EXPECT_EQ(monitor->log, expected);
}

}
