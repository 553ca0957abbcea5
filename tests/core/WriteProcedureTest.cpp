// The write both front ends run: what it asks, what it keeps, what it sends,
// and the outcome it hands back, over a test monitor.

#include "procedures/WriteProcedure.h"
#include "data/DisplayData.h"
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
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = WriteProcedure::Outcome;

const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);

// Answers as told and notes what the procedure told it, with the number of
// packets that had carried data by then.
class ScriptedFrontEnd : public WriteFrontEnd {
public:
    explicit ScriptedFrontEnd(const TestMonitor& bus)
        : monitor(bus)
    {
    }

    bool confirm(const std::wstring& warning, const DisplayData& before) override
    {
        warnings.push_back(warning);
        monitorBlock = before.bytes;
        return answer;
    }

    void writeStarting(const std::wstring& backupPath) override
    {
        startedWith.push_back(backupPath);
        dataPacketsAtStart = dataPackets(monitor);
    }

    static std::ptrdiff_t dataPackets(const TestMonitor& bus)
    {
        return std::ranges::count_if(
            bus.log, [](const BusEvent& e) { return e.kind == BusEvent::Kind::Write && e.packet.size() > 2; });
    }

    bool answer = true;
    std::vector<std::wstring> warnings;
    Bytes monitorBlock;
    std::vector<std::wstring> startedWith;
    std::ptrdiff_t dataPacketsAtStart = -1;

private:
    const TestMonitor& monitor;
};

class WriteProcedureTest : public testing::Test {
protected:
    WriteProcedureTest()
    {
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
    EXPECT_EQ(display.edid->bytes, desired) << "the cache holds what the read-back gave";

    ASSERT_EQ(backupFiles().size(), 1u);
    EXPECT_EQ(std::filesystem::path(result.backupPath), backupFiles()[0]);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
    EXPECT_EQ(frontEnd.startedWith, std::vector<std::wstring>{result.backupPath});
    EXPECT_EQ(frontEnd.dataPacketsAtStart, 0) << "told before the first packet";
    EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{L""});
    EXPECT_EQ(frontEnd.monitorBlock, original);
    EXPECT_EQ(WriteProcedure::report(result), L"Data written successfully.");
}

TEST_F(WriteProcedureTest, DataTheMonitorHoldsAskNothingAndSendNothing)
{
    const WriteProcedure::Result result = write(Bytes(original.begin(), original.begin() + 128));
    EXPECT_EQ(result.outcome, Outcome::alreadyMatches);
    EXPECT_TRUE(frontEnd.warnings.empty());
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
    EXPECT_EQ(WriteProcedure::report(result), L"Data already matches display.");
}

TEST_F(WriteProcedureTest, NoKeepsTheMonitorAndTheBackupFolderAsTheyWere)
{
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
    const auto blocker = backups / "a-file";
    TestFiles::writeBytes(blocker, {0});
    for (const std::filesystem::path& folder : {blocker / "Backups", std::filesystem::path()}) {
        SCOPED_TRACE(folder.string());
        const WriteProcedure::Result result =
            WriteProcedure::run(display, BlockTarget::edid, DisplayData(desired), folder.wstring(), frontEnd);
        EXPECT_EQ(result.outcome, Outcome::noBackup);
        EXPECT_EQ(WriteProcedure::report(result), L"Failed to save a backup of the display's data.");
    }
    EXPECT_EQ(ScriptedFrontEnd::dataPackets(*monitor), 0);
    EXPECT_TRUE(frontEnd.startedWith.empty());
    EXPECT_EQ(eeprom(), original);
}

struct FailureCase {
    std::string name;
    std::function<void(TestMonitor&)> fault;
    Outcome outcome;
    std::wstring failure;
    bool namesTheBackup;
};

class WriteFailureTest : public WriteProcedureTest, public testing::WithParamInterface<FailureCase> {};

// Only a monitor that kept its block needs no pointer to the backup.
TEST_P(WriteFailureTest, TellsWhetherTheMonitorMayHaveChanged)
{
    GetParam().fault(*monitor);
    const WriteProcedure::Result result = write(desired);
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_EQ(result.failure, GetParam().failure);
    ASSERT_EQ(backupFiles().size(), 1u);
    EXPECT_EQ(TestFiles::readBytes(result.backupPath), original);
    const std::wstring expected = GetParam().namesTheBackup
        ? GetParam().failure + L"\nThe display's previous data are saved in " + result.backupPath + L"."
        : GetParam().failure;
    EXPECT_EQ(WriteProcedure::report(result), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, WriteFailureTest,
    testing::Values(FailureCase{"WriteProtected",
                                [](TestMonitor& m) { m.eeprom(Oskal::DisplayImpl::edidAddress).protectedFrom = 0; },
                                Outcome::failedUnchanged, Oskal::DisplayImpl::writeProtected, false},
                    // The first read is transfer 0: every write after it is refused.
                    FailureCase{"PacketsRefused",
                                [](TestMonitor& m) {
                                    for (int i = 1; i < 100; ++i) {
                                        m.refusedWrites.insert(i);
                                    }
                                },
                                Outcome::failedPossiblyChanged, L"Failed to write data.", true},
                    FailureCase{"ReadBackRefused", [](TestMonitor& m) { m.refusedReads.insert(1); },
                                Outcome::failedPossiblyChanged, L"Failed to read data.", true}),
    CaseName());

TEST_F(WriteProcedureTest, AMonitorThatDoesNotAnswerRaisesBeforeAnything)
{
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
    frontEnd.answer = false;
    write(GetParam().data, *GetParam().target);
    EXPECT_EQ(frontEnd.warnings, std::vector<std::wstring>{GetParam().warning});
}

Bytes withBadChecksum(Bytes bytes)
{
    bytes[127] ^= 0x01;
    return bytes;
}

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
