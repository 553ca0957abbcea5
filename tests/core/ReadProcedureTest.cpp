// The read both front ends run: what it caches, what it says of the data
// read, and that a monitor that does not answer changes nothing.

#include "procedures/ReadProcedure.h"
#include "data/block/DisplayData.h"
#include "data/block/RepairStep.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An EDID with one extension and a DisplayID section, the two kinds a read tells apart.
const Bytes edid = TestBlocks::edid("ABC", 0x1234, "Reader", 1);
const Bytes displayId = TestBlocks::displayId("DID", 0x0042, "SECTION");

// The first 256 of the 512 bytes that the EDID declares.
Bytes edidDeclaringFourBlocks()
{
    // Three extensions declare 512 bytes; only the first 256 are programmed, so a read that stops
    // at 256 must warn.
    const Bytes bytes = TestBlocks::edid("BIG", 0x0003, "Big", 3);
    return Bytes(bytes.begin(), bytes.begin() + 256);
}

// The full rejection text for repeated headers, expected by the cases at both addresses.
const std::wstring headerRepeatedVerdict =
    L"The data read are the EDID header (00 FF FF FF FF FF FF 00) again and again: the display adapter did not "
    L"pass the display's data on. They are shown as read; do not repair them or write them to a display.";

// Sets the section's extension count at byte 3, recomputes the checksums so the count is the only
// change, and pads the block to 256 bytes with zeros.
Bytes displayIdAnnouncingASecondSection()
{
    DisplayData data(displayId);
    data.bytes[3] = 1;
    data.fixDisplayIdChecksums();
    data.bytes.resize(256, 0);
    return data.bytes;
}

// target picks the EEPROM address and the display's cache member. repairs is compared by address
// with the step lists RepairStep hands out, nullptr meaning none. rejection is empty when the data
// is accepted, and sizeWarning says whether the size warning is expected.
struct ReadCase {
    std::string name;
    const BlockTarget* target;
    Bytes eeprom;
    const std::vector<RepairStep>* repairs;
    std::wstring rejection;
    bool sizeWarning;
};

class ReadProcedureTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadProcedureTest, CachesTheBlockAndJudgesIt)
{
    const ReadCase& c = GetParam();
    auto monitor = std::make_shared<TestMonitor>();
    monitor->eeprom(c.target->address).program(c.eeprom);
    TestDisplay display(monitor);
    DisplayDataPtr data(std::make_unique<DisplayData>());

    // run fills both data and the display's cache for the chosen target.
    const ReadProcedure::Result result = ReadProcedure::run(display, *c.target, data);

    // target->cache is a pointer to a DisplayDataPtr member of the display, so each target reads
    // back the field it owns.
    const DisplayDataPtr& cache = display.*(c.target->cache);
    EXPECT_EQ(cache->bytes, data->bytes);
    // data must be the EEPROM's first data->size() bytes, wherever the read stopped.
    EXPECT_EQ(data->bytes, Bytes(c.eeprom.begin(), c.eeprom.begin() + data->size()));
    EXPECT_EQ(result.repairs, c.repairs);
    EXPECT_EQ(result.rejection, c.rejection);
    EXPECT_EQ(result.sizeWarning,
              c.sizeWarning ? L"Data contains more than 256 bytes.\nOnly the first 256 bytes were read." : L"");
}

// The address decides what is accepted: the EDID address takes either kind with its repairs, while
// the DisplayID address takes only a DisplayID. Data declaring more than 256 bytes is kept with a
// size warning; repeated headers get no repairs and the verdict as rejection.
INSTANTIATE_TEST_SUITE_P(
    Eeproms, ReadProcedureTest,
    testing::Values(ReadCase{"EdidAtTheEdidAddress", &BlockTarget::edid, edid, &RepairStep::edidSteps(), L"", false},
                    ReadCase{"DisplayIdAtTheEdidAddress", &BlockTarget::edid, displayId, &RepairStep::displayIdSteps(),
                             L"", false},
                    ReadCase{"NeitherAtTheEdidAddress", &BlockTarget::edid, TestBlocks::pattern(256), nullptr,
                             L"Data is not a valid EDID or DisplayID.", false},
                    ReadCase{"DisplayIdAtItsAddress", &BlockTarget::displayId, displayId, &RepairStep::displayIdSteps(),
                             L"", false},
                    // An EDID behind the DisplayID address is not taken for one.
                    ReadCase{"EdidAtTheDisplayIdAddress", &BlockTarget::displayId, edid, nullptr,
                             L"Data is not a valid DisplayID.", false},
                    ReadCase{"EdidDeclaringMoreThanARead", &BlockTarget::edid, edidDeclaringFourBlocks(),
                             &RepairStep::edidSteps(), L"", true},
                    ReadCase{"DisplayIdAnnouncingASecondSection", &BlockTarget::displayId,
                             displayIdAnnouncingASecondSection(), &RepairStep::displayIdSteps(), L"", true},
                    // Named in place of the repairs and of the 255 extensions
                    // its byte 126 seems to declare; kept as read.
                    ReadCase{"HeaderRepeatedAtTheEdidAddress", &BlockTarget::edid, TestBlocks::headerRepeated(),
                             nullptr, headerRepeatedVerdict, false},
                    ReadCase{"HeaderRepeatedAtTheDisplayIdAddress", &BlockTarget::displayId,
                             TestBlocks::headerRepeated(), nullptr, headerRepeatedVerdict, false}),
    CaseName());

// The monitor is set to refuse the read (0 marked in refusedReads), so run throws. data and the
// display's cached EDID are seeded with other blocks to show that neither changes.
TEST(ReadProcedureFailureTest, AMonitorThatDoesNotAnswerChangesNothing)
{
    auto monitor = std::make_shared<TestMonitor>();
    monitor->eeprom(Oskal::DisplayImpl::edidAddress).program(edid);
    monitor->refusedReads.insert(0);
    TestDisplay display(monitor);
    display.edid = DisplayDataPtr(std::make_unique<DisplayData>(displayId));
    DisplayDataPtr data(std::make_unique<DisplayData>(TestBlocks::pattern(16)));
    try {
        ReadProcedure::run(display, BlockTarget::edid, data);
        // FAIL returns from the test, so the checks after the catch run only when run threw.
        FAIL() << "no failure raised";
    } catch (const wchar_t* failure) {
        EXPECT_EQ(std::wstring(failure), L"Failed to communicate with display.");
    }
    EXPECT_EQ(data->bytes, TestBlocks::pattern(16));
    EXPECT_EQ(display.edid->bytes, displayId);
}

} // namespace
