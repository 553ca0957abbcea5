// The write both front ends run: what it asks, what it keeps, what it sends,
// and the outcome it hands back, over a test monitor.

#include "procedures/WriteProcedure.h"
#include "data/block/DisplayData.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/ReadProcedure.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = WriteProcedure::Outcome;

// The two blocks differ only in the name text, so they are the same product and the same size, and
// a write of desired changes the EDID's content alone.
const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);

// Answers as told and notes what the procedure told it, with the number of
// packets that had carried data by then.
class ScriptedFrontEnd : public WriteFrontEnd {
public:
    // Keeps the monitor, so that writeStarting can count the data packets already on the bus.
    explicit ScriptedFrontEnd(const TestMonitor& bus)
        : monitor(bus)
    {
    }

    // before is the monitor's block as the procedure read it. It is kept so tests can see which
    // bytes were offered for confirmation.
    bool confirm(const std::wstring& warning, const DisplayData& before) override
    {
        warnings.push_back(warning);
        monitorBlock = before.bytes;
        return answer;
    }

    void writeStarting(const std::wstring& backupPath) override
    {
        startedWith.push_back(backupPath);
        // A count of 0 here proves the front end was told before any data went out.
        dataPacketsAtStart = dataPackets(monitor);
    }

    // A packet is the device address, the offset and then any data, so a 2-byte write only sets
    // the read position and is not counted.
    static std::ptrdiff_t dataPackets(const TestMonitor& bus)
    {
        return std::ranges::count_if(
            bus.log, [](const BusEvent& e) { return e.kind == BusEvent::Kind::Write && e.packet.size() > 2; });
    }

    bool answer = true;
    std::vector<std::wstring> warnings;
    Bytes monitorBlock;
    std::vector<std::wstring> startedWith;
    // -1 stays if writeStarting was never called.
    std::ptrdiff_t dataPacketsAtStart = -1;

private:
    // The fixture declares monitor before frontEnd, so *monitor is valid when this reference is
    // bound.
    const TestMonitor& monitor;
};

class WriteProcedureTest : public testing::Test {
protected:
    WriteProcedureTest()
    {
        // The EDID address holds original and the DisplayID address a DisplayID block, so either
        // target starts from known bytes.
        monitor->eeprom(Oskal::DisplayImpl::edidAddress).program(original);
        monitor->eeprom(Oskal::DisplayImpl::displayIdAddress).program(TestBlocks::displayId("DID", 0x0042, "OLD"));
    }

    WriteProcedure::Result write(const Bytes& data, const BlockTarget& target = BlockTarget::edid)
    {
        return WriteProcedure::run(display, target, DisplayData(data), backups.path().wstring(), frontEnd);
    }

    Bytes eeprom() const
    {
        return monitor->eeprom(Oskal::DisplayImpl::edidAddress).contents();
    }

    std::vector<std::filesystem::path> backupFiles() const
    {
        // Lists only the top level of the backup folder; each successful write is expected to add
        // one file here.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(backups.path())) {
            files.push_back(entry.path());
        }
        return files;
    }

    std::shared_ptr<TestMonitor> monitor = std::make_shared<TestMonitor>();
    TestDisplay display{monitor};
    ScratchFolder backups{"oskal-write-procedure"};
    ScriptedFrontEnd frontEnd{*monitor};
};

TEST_F(WriteProcedureTest, WritesAfterTheBackupIsKeptAndNamesIt)
{
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, Outcome::written);
    EXPECT_EQ(eeprom(), desired);
    // After writing, the display's cached EDID equals the bytes read back, here desired.
    EXPECT_EQ(display.edid->bytes, desired) << "the cache holds what the read-back gave";

    ASSERT_EQ(backupFiles().size(), 1u);
    EXPECT_EQ(std::filesystem::path(result.backupPath), backupFiles()[0]);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
    EXPECT_EQ(frontEnd.startedWith, std::vector<std::wstring>{result.backupPath});
    EXPECT_EQ(frontEnd.dataPacketsAtStart, 0) << "told before the first packet";
    // One confirmation with an empty warning: desired raised no data doubt.
    EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{L""});
    EXPECT_EQ(frontEnd.monitorBlock, original);
    EXPECT_EQ(WriteProcedure::report(result), L"Data written successfully.");
}

TEST_F(WriteProcedureTest, DataTheMonitorHoldsAskNothingAndSendNothing)
{
    // Only the base block of original is given. It equals what the monitor holds, so there is no
    // confirmation, no backup and no data packet.
    const WriteProcedure::Result result = write(Bytes(original.begin(), original.begin() + 128));
    EXPECT_EQ(result.outcome, Outcome::alreadyMatches);
    EXPECT_TRUE(frontEnd.warnings.empty());
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
    EXPECT_EQ(WriteProcedure::report(result), L"Data already matches display.");
}

TEST_F(WriteProcedureTest, NoKeepsTheMonitorAndTheBackupFolderAsTheyWere)
{
    // Declining leaves no backup and no data packet, and gives an empty report.
    frontEnd.answer = false;
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, Outcome::declined);
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_TRUE(frontEnd.startedWith.empty());
    EXPECT_EQ(WriteProcedure::report(result), L"");
}

// Without a backup a write that broke off would leave no way back.
TEST_F(WriteProcedureTest, NothingGoesOutWithoutABackup)
{
    // A plain file stands where the backup folder would have to be made, so blocker / "Backups"
    // cannot be created. The empty path is tried as a second folder that cannot take a backup.
    const auto blocker = backups / "a-file";
    TestFiles::writeBytes(blocker, {0});
    for (const std::filesystem::path& folder : {blocker / "Backups", std::filesystem::path()}) {
        SCOPED_TRACE(folder.string());
        const WriteProcedure::Result result =
            WriteProcedure::run(display, BlockTarget::edid, DisplayData(desired), folder.wstring(), frontEnd);
        EXPECT_EQ(result.outcome, Outcome::noBackup);
        EXPECT_EQ(WriteProcedure::report(result), L"Failed to save a backup of the display's data.");
    }
    // Neither attempt sent a data packet, told the front end the write was starting, or changed
    // the EEPROM.
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
    EXPECT_TRUE(frontEnd.startedWith.empty());
    EXPECT_EQ(eeprom(), original);
}

// What the report adds below the failure.
enum class SecondLine { none, unchanged, backup };

struct FailureCase {
    std::string name;
    // The fault is applied to the monitor before the write starts.
    std::function<void(TestMonitor&)> fault;
    Outcome outcome;
    std::wstring failure;
    SecondLine secondLine;
};

class WriteFailureTest : public WriteProcedureTest, public testing::WithParamInterface<FailureCase> {};

// Only a monitor that kept its block needs no pointer to the backup.
TEST_P(WriteFailureTest, TellsWhetherTheMonitorMayHaveChanged)
{
    GetParam().fault(*monitor);
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_EQ(result.failure, GetParam().failure);
    // Every failure here comes after the backup was kept, so there is exactly one backup file
    // holding original.
    ASSERT_EQ(backupFiles().size(), 1u);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
    std::wstring expected = GetParam().failure;
    if (GetParam().secondLine == SecondLine::backup) {
        // For a possibly changed monitor, the report adds where the backup lies.
        expected += L"\nThe display's previous data are saved in " + result.backupPath + L".";
    } else if (GetParam().secondLine == SecondLine::unchanged) {
        expected += L"\nThe display's data are unchanged.";
    }
    EXPECT_EQ(WriteProcedure::report(result), expected);
}

// WriteProtected sets protectedFrom to 0, so every cell acknowledges but keeps its byte. The
// outcome is failedUnchanged and the report has no second line.
INSTANTIATE_TEST_SUITE_P(
    Monitors, WriteFailureTest,
    testing::Values(FailureCase{"WriteProtected",
                                [](TestMonitor& m) { m.eeprom(Oskal::DisplayImpl::edidAddress).protectedFrom = 0; },
                                Outcome::failedUnchanged, Oskal::DisplayImpl::writeProtected, SecondLine::none},
                    // The two reads are transfers 0 and 1: every write after
                    // them is refused, so the first packet never goes in and
                    // the read after the failure finds the old bytes.
                    FailureCase{"FirstPacketRefused",
                                [](TestMonitor& m) {
                                    // Writes 2 to 11 are refused; writes 0 and 1 are the read
                                    // offsets.
                                    for (int i = 2; i < 12; ++i) {
                                        m.refusedWrites.insert(i);
                                    }
                                },
                                Outcome::failedUnchanged, L"Failed to write data.", SecondLine::unchanged},
                    // The first packet goes in; every write after it,
                    // including the read's offset, is refused.
                    FailureCase{"LaterPacketsRefused",
                                [](TestMonitor& m) {
                                    // Write 2, the first data packet, is accepted; from 3 to 99
                                    // every write is refused.
                                    for (int i = 3; i < 100; ++i) {
                                        m.refusedWrites.insert(i);
                                    }
                                },
                                Outcome::failedPossiblyChanged, L"Failed to write data.", SecondLine::backup},
                    FailureCase{"ReadBackRefused", [](TestMonitor& m) { m.refusedReads.insert(2); },
                                Outcome::failedPossiblyChanged, L"Failed to read data.", SecondLine::backup}),
    CaseName());

TEST_F(WriteProcedureTest, AMonitorThatDoesNotAnswerRaisesBeforeAnything)
{
    // The first read fails, so the procedure throws before anything is asked or saved.
    monitor->refusedReads.insert(0);
    try {
        write(desired);
        FAIL() << "no failure raised";
    } catch (const wchar_t* failure) {
        EXPECT_EQ(std::wstring(failure), ReadProcedure::failedToCommunicate);
    }
    EXPECT_TRUE(frontEnd.warnings.empty());
    EXPECT_TRUE(backupFiles().empty());
}

struct WarningCase {
    std::string name;
    Bytes data;
    const BlockTarget* target;
    std::wstring warning;
};

class WriteWarningTest : public WriteProcedureTest, public testing::WithParamInterface<WarningCase> {};

TEST_P(WriteWarningTest, TheFrontEndIsToldTheDataDoubt)
{
    // Declining stops the write after the confirmation, so only the warning is looked at.
    frontEnd.answer = false;
    write(GetParam().data, *GetParam().target);
    EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{GetParam().warning});
}

Bytes withBadChecksum(Bytes bytes)
{
    // Flips the lowest bit of byte 127, the base block's checksum.
    bytes[127] ^= 0x01;
    return bytes;
}

// A sound EDID gives an empty warning. A sound EDID sent to the DisplayID address is warned about
// as not a valid DisplayID.
INSTANTIATE_TEST_SUITE_P(Data, WriteWarningTest,
                         testing::Values(WarningCase{"SoundEdid", desired, &BlockTarget::edid, L""},
                                         WarningCase{"BadChecksum", withBadChecksum(desired), &BlockTarget::edid,
                                                     L"EDID checksum is invalid.\n"},
                                         WarningCase{"NeitherKind", TestBlocks::pattern(128), &BlockTarget::edid,
                                                     L"Data is not a valid EDID or DisplayID.\n"},
                                         WarningCase{"EdidForTheDisplayIdAddress", desired, &BlockTarget::displayId,
                                                     L"Data is not a valid DisplayID.\n"}),
                         CaseName());

} // namespace

namespace {

// A monitor whose extension count (byte 126) was corrupted to 0 while bytes
// 128-255 still hold its real CTA block: it declares 128 bytes.
Bytes corruptedCount()
{
    // Same as in the restore tests: 256 bytes with byte 126 at 0.
    Bytes bytes = original;
    bytes[126] = 0;
    return bytes;
}

TEST_F(WriteProcedureTest, TheBackupHoldsEveryByteTheWriteChanges)
{
    const Bytes monitorBytes = corruptedCount();
    monitor->eeprom(Oskal::DisplayImpl::edidAddress).program(monitorBytes);
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, Outcome::written);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), monitorBytes) << "all 256 bytes, not the 128 declared";
    // The confirmation is shown only the 128 declared bytes, while the backup above has all 256.
    EXPECT_EQ(frontEnd.monitorBlock, Bytes(monitorBytes.begin(), monitorBytes.begin() + 128));
    EXPECT_EQ(eeprom(), desired);
}

// The backup reaches as far as the longer of the declared block and the data.
TEST_F(WriteProcedureTest, TheBackupOfAShorterWriteIsTheDeclaredBlock)
{
    const Bytes shorter = TestBlocks::edid("OLD", 0x1234, "Written");
    const WriteProcedure::Result result = write(shorter);
    EXPECT_EQ(result.outcome, Outcome::written);
    // desired would have been 256 bytes, but shorter is only the base block, and the backup still
    // has all 256 bytes of original.
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
}

// Data that the declared block hides behind a corrupted count are compared
// too: a whole backup is not "already" on a monitor whose upper half differs.
TEST_F(WriteProcedureTest, BytesPastTheDeclaredBlockAreComparedBeforeAnything)
{
    Bytes monitorBytes = corruptedCount();
    // Byte 200 lies past the 128 declared bytes, so only a comparison of the whole 256 sees the
    // difference.
    monitorBytes[200] ^= 0xFF;
    monitor->eeprom(Oskal::DisplayImpl::edidAddress).program(monitorBytes);
    // The data are identical to the monitor's first 128 bytes, yet the outcome is written, not
    // alreadyMatches.
    const WriteProcedure::Result result = write(corruptedCount());
    EXPECT_EQ(result.outcome, Outcome::written);
    EXPECT_EQ(eeprom(), corruptedCount());
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), monitorBytes);
}

std::ptrdiff_t readsBeforeTheFirstPacket(const TestMonitor& bus)
{
    // Without any data packet this is the end of the log, and every read in it is counted.
    const auto firstPacket = std::ranges::find_if(
        bus.log, [](const BusEvent& e) { return e.kind == BusEvent::Kind::Write && e.packet.size() > 2; });
    return std::count_if(bus.log.begin(), firstPacket,
                         [](const BusEvent& e) { return e.kind == BusEvent::Kind::Read; });
}

TEST_F(WriteProcedureTest, ReadsThatDifferOnceAreSettledByAThird)
{
    // Read 1 is garbled, so reads 0 and 1 disagree and a third read is taken: 3 before the first
    // packet.
    monitor->garbledReads = {1};
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, Outcome::written);
    EXPECT_EQ(readsBeforeTheFirstPacket(*monitor), 3);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
    EXPECT_EQ(eeprom(), desired);
}

TEST_F(WriteProcedureTest, TwoAgreeingReadsAreEnough)
{
    write(desired);
    EXPECT_EQ(readsBeforeTheFirstPacket(*monitor), 2);
}

// Any two of the three reads that agree are what the monitor holds.
TEST_F(WriteProcedureTest, AThirdReadAgreeingWithTheSecondIsTaken)
{
    // Read 0 is garbled; reads 1 and 2 agree, and the backup still holds original.
    monitor->garbledReads = {0};
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, Outcome::written);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
}

class DisagreeingReadsTest : public WriteProcedureTest, public testing::WithParamInterface<std::set<int>> {};

// No two of the three reads agree: nothing is asked, saved or sent.
TEST_P(DisagreeingReadsTest, SendNothing)
{
    // With {1, 2} or {0, 1, 2}, no two of the three reads give the same bytes.
    monitor->garbledReads = GetParam();
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, Outcome::readsDisagree);
    EXPECT_EQ(WriteProcedure::report(result),
              L"The display's data could not be read the same way twice. Nothing was written.");
    EXPECT_TRUE(frontEnd.warnings.empty()) << "nothing asked";
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
    EXPECT_EQ(eeprom(), original);
}

INSTANTIATE_TEST_SUITE_P(Garbled, DisagreeingReadsTest, testing::Values(std::set<int>{1, 2}, std::set<int>{0, 1, 2}));

TEST_F(WriteProcedureTest, ASecondReadThatFailsRaisesBeforeAnything)
{
    // The second read fails. The throw comes before any confirmation, backup or data packet.
    monitor->refusedReads.insert(1);
    EXPECT_THROW(write(desired), const wchar_t*);
    EXPECT_TRUE(frontEnd.warnings.empty());
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
}

} // namespace

namespace {

// Written back, the adapter's made-up bytes would replace the monitor's EDID.
TEST_F(WriteProcedureTest, ATransferFaultIsTheDataDoubt)
{
    Bytes repeated;
    // 256 bytes made of 32 EDID headers.
    for (int i = 0; i < 32; ++i) {
        repeated.insert(repeated.end(), {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    }
    frontEnd.answer = false;
    // The same transfer-fault warning comes for either address, in place of the kind warning the
    // DisplayID target would otherwise give.
    for (const BlockTarget* target : {&BlockTarget::edid, &BlockTarget::displayId}) {
        frontEnd.warnings.clear();
        write(repeated, *target);
        EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{L"Data are a transfer fault: EDID header repeated.\n"});
    }
    // Every confirmation was declined, so no data packet went out for either target.
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
}

} // namespace
