/*
 * Drives the main window's two write commands against test monitors and checks everything they
 * leave behind: the EEPROM contents, the window's copies of the block, the backup files, the
 * message boxes and the exact bus traffic. WriteTest opens one selected monitor that holds both
 * blocks and points backups at a scratch folder; hold() then gives the window data and enables the
 * write buttons. Each test scripts the boxes it expects, with their answers, before run() clicks a
 * button. Parameterised suites cover data that already matches, the warning that heads the
 * question, and each way a monitor can fail. Faults are set up after start-up, so transfer counts
 * start from the command.
 */
#include "data/block/DisplayData.h"
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr std::uint8_t edidAddress = Oskal::DisplayImpl::edidAddress;
constexpr std::uint8_t displayIdAddress = Oskal::DisplayImpl::displayIdAddress;

// Texts that the command's boxes must match exactly; the question is placed after an optional
// warning line.
constexpr wchar_t question[] = L"Are you sure you want to write the data to the display?";
constexpr wchar_t written[] = L"Data written successfully.";
constexpr wchar_t alreadyMatches[] = L"Data already matches display.";
constexpr wchar_t backupFailed[] = L"Failed to save a backup of the display's data.";

enum class Command { writeEdid, writeDisplayId };

// Every box a command shows takes the command's caption as its title.
const wchar_t* captionOf(Command command)
{
    return command == Command::writeEdid ? L"Write EDID" : L"Write DisplayID";
}

std::uint8_t addressOf(Command command)
{
    return command == Command::writeEdid ? edidAddress : displayIdAddress;
}

// Takes the bytes by value, so the shared constant blocks stay unchanged.
Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

// count must not exceed bytes.size(); the tests pass 128 or the size of a backup that was just
// read.
Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

int countOf(const TestMonitor& monitor, BusEvent::Kind kind)
{
    return static_cast<int>(std::count_if(monitor.log.begin(), monitor.log.end(),
                                          [kind](const BusEvent& event) { return event.kind == kind; }));
}

// Packets that carry data, as opposed to the offset write that starts a read.
std::vector<BusEvent> dataPackets(const TestMonitor& monitor)
{
    std::vector<BusEvent> packets;
    // Packets longer than two bytes carry data; the two-byte write of address and offset that
    // comes before each read is left out.
    std::copy_if(monitor.log.begin(), monitor.log.end(), std::back_inserter(packets),
                 [](const BusEvent& event) { return event.kind == BusEvent::Kind::Write && event.packet.size() > 2; });
    return packets;
}

// Old and new blocks share vendor and product and differ in the name, so a write changes bytes but
// not the product ID that the backup's file name carries.
const Bytes oldEdid = TestBlocks::edid("QLN", 0x2701, "OLD NAME", 1);
const Bytes newEdid = TestBlocks::edid("QLN", 0x2701, "NEW NAME", 1);
const Bytes oldDisplayId = TestBlocks::displayId("QLN", 0x3201, "OLD NAME");
const Bytes newDisplayId = TestBlocks::displayId("QLN", 0x3201, "NEW NAME");

// A clean EDID that differs from the monitor's in both halves, so that a
// monitor that protects its upper half takes part of it and not the rest.
const Bytes bothHalvesChanged = [] {
    Bytes bytes = newEdid;
    // Inverting byte 200 changes the upper half; the lower half already differs by its name.
    bytes[200] = static_cast<std::uint8_t>(~bytes[200]);
    // Byte 255 becomes the negated sum of bytes 128..254, so the upper half sums to zero modulo
    // 256. A sum of 0x1234 keeps its low byte 0x34, and 0x34 + 0xCC = 0x100.
    bytes[255] = static_cast<std::uint8_t>(-std::accumulate(bytes.begin() + 128, bytes.begin() + 255, 0));
    return bytes;
}();

// The main window with data to write, and a scratch folder for the backups
// in place of the user's.
class WriteTest : public MainWindowTest {
protected:
    using Box = MessageBoxScript::Box;

    // The fixture's own members, the scratch folder among them, are destroyed before the base
    // class's window. Resetting the window here means it goes while its backup folder still
    // exists.
    void TearDown() override
    {
        window.reset();
    }

    // One monitor holding both blocks, selected, with the backups going to
    // the scratch folder.
    std::shared_ptr<TestMonitor> openOn(const Bytes& edid = oldEdid, const Bytes& displayId = oldDisplayId)
    {
        // The monitor is added before open(), and the backup folder is set after it and before any
        // command runs.
        auto monitor = addMonitor(amd, edid, displayId);
        open();
        window->backupFolder = backupFolder().wstring();
        return monitor;
    }

    // As after a read or a load: the window's data and the write buttons
    // usable.
    void hold(const Bytes& bytes)
    {
        holdData(bytes);
        window->writeEdidButton.enable();
        window->writeDisplayIdButton.enable();
    }

    void run(Command command)
    {
        click(command == Command::writeEdid ? window->writeEdidButton : window->writeDisplayIdButton);
    }

    // A non-empty warning is put in front of the question and adds the warning icon to the Yes/No
    // buttons. The scripted answer is what the command receives.
    void expectQuestion(Command command, int answer, const std::wstring& warning = {})
    {
        const UINT icon = warning.empty() ? 0 : MB_ICONWARNING;
        boxes.expect({window->hwnd, warning + question, captionOf(command), MB_YESNO | icon}, answer);
    }

    // Boxes other than the question are always answered with IDOK.
    void expectBox(Command command, const std::wstring& text, UINT icon)
    {
        boxes.expect({window->hwnd, text, captionOf(command), icon}, IDOK);
    }

    std::filesystem::path backupFolder() const
    {
        return scratch / "Backups";
    }

    // When the folder was never made, this returns no files. Directory order is unspecified, so
    // tests that read two backups sort them before comparing.
    std::vector<std::filesystem::path> backups() const
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(backupFolder())) {
            for (const auto& entry : std::filesystem::directory_iterator(backupFolder())) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    const ScratchFolder scratch{"oskal-write"};
};

// The question is scripted first and the success box second. Afterwards the EEPROM, the selected
// display's EDID and the window's data all hold the new block, while the single backup holds the
// old block and is named with its kind and product ID.
TEST_F(WriteTest, WritesAfterYesReportsSuccessAndKeepsTheOldBlockInABackup)
{
    const auto monitor = openOn();
    hold(newEdid);
    expectQuestion(Command::writeEdid, IDYES);
    expectBox(Command::writeEdid, written, MB_OK);
    run(Command::writeEdid);

    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(newEdid.size())), newEdid);
    EXPECT_EQ(window->selectedDisplay->edid->bytes, newEdid);
    EXPECT_EQ(window->data->bytes, newEdid);
    const auto files = backups();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(TestFiles::readBytes(files[0]), oldEdid);
    EXPECT_EQ(files[0].extension(), ".bin");
    EXPECT_NE(files[0].filename().wstring().find(L"-EDID-QLN2701"), std::wstring::npos) << files[0].filename().string();
}

// Only the DisplayID EEPROM changes; the EDID EEPROM is checked to confirm it still holds the old
// block.
TEST_F(WriteTest, DisplayIdGoesToItsOwnEepromAndBackupKind)
{
    const auto monitor = openOn();
    hold(newDisplayId);
    expectQuestion(Command::writeDisplayId, IDYES);
    expectBox(Command::writeDisplayId, written, MB_OK);
    run(Command::writeDisplayId);

    EXPECT_EQ(monitor->eeprom(displayIdAddress).contents(static_cast<int>(newDisplayId.size())), newDisplayId);
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(oldEdid.size())), oldEdid);
    EXPECT_EQ(window->selectedDisplay->displayId->bytes, newDisplayId);
    const auto files = backups();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(TestFiles::readBytes(files[0]), oldDisplayId);
    EXPECT_NE(files[0].filename().wstring().find(L"-DisplayID-"), std::wstring::npos) << files[0].filename().string();
}

// The second write puts the old block back, so its backup holds the new block. Two files must
// remain, so one write's backup never replaces another's.
TEST_F(WriteTest, EveryWriteKeepsABackupOfItsOwn)
{
    openOn();
    for (const Bytes& next : {newEdid, oldEdid}) {
        hold(next);
        expectQuestion(Command::writeEdid, IDYES);
        expectBox(Command::writeEdid, written, MB_OK);
        run(Command::writeEdid);
    }
    auto files = backups();
    ASSERT_EQ(files.size(), 2u);
    std::vector<Bytes> saved{TestFiles::readBytes(files[0]), TestFiles::readBytes(files[1])};
    std::sort(saved.begin(), saved.end());
    std::vector<Bytes> expected{oldEdid, newEdid};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(saved, expected);
}

TEST_F(WriteTest, TheWaitCursorIsCurrentWhileThePacketsGoOut)
{
    const auto monitor = openOn();
    hold(newEdid);
    std::vector<HCURSOR> cursors;
    // onEvent runs as each bus event happens, so the cursor is sampled while each data packet goes
    // out. The arrow is set first, so a wait cursor can only come from the command.
    monitor->onEvent = [&cursors](const BusEvent& event) {
        if (event.kind == BusEvent::Kind::Write && event.packet.size() > 2) {
            cursors.push_back(GetCursor());
        }
    };
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(arrow);
    expectQuestion(Command::writeEdid, IDYES);
    expectBox(Command::writeEdid, written, MB_OK);
    run(Command::writeEdid);

    ASSERT_FALSE(cursors.empty());
    EXPECT_TRUE(std::all_of(cursors.begin(), cursors.end(), [wait](HCURSOR cursor) { return cursor == wait; }));
}

// The write goes to the second monitor, so the test checks that rebuilding the selector keeps
// index 1 rather than falling back to the first line.
TEST_F(WriteTest, WriteEdidShowsTheNewNameAndKeepsTheSelection)
{
    addMonitor(amd, TestBlocks::edid("AAA", 0x0001, "FIRST"));
    const auto second = addMonitor(amd, TestBlocks::edid("BBB", 0x0001, "SECOND"));
    open();
    window->backupFolder = backupFolder().wstring();
    SendMessageW(window->displaySelector.handle(), CB_SETCURSEL, 1, 0);
    SendMessageW(window->hwnd, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window->displaySelector.handle()));
    ASSERT_EQ(window->selectedIndex, 1);
    const Bytes renamed = TestBlocks::edid("BBB", 0x0001, "RENAMED");
    hold(renamed);
    expectQuestion(Command::writeEdid, IDYES);
    expectBox(Command::writeEdid, written, MB_OK);
    run(Command::writeEdid);

    EXPECT_EQ(selectorLines(), (std::vector<std::wstring>{L"AAA0001 - FIRST", L"BBB0001 - RENAMED"}));
    EXPECT_EQ(SendMessageW(window->displaySelector.handle(), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(window->selectedIndex, 1);
    EXPECT_EQ(window->displays->entries[1]->edid->bytes, renamed);
    // The entry is a clone of its own, not the selection itself.
    EXPECT_NE(window->displays->entries[1].get(), window->selectedDisplay.get());
    EXPECT_EQ(second->eeprom(edidAddress).contents(128), renamed);
}

TEST_F(WriteTest, WriteDisplayIdLeavesTheSelectorAlone)
{
    openOn();
    // A line the program never wrote: rebuilding the selector would drop it.
    SendMessageW(window->displaySelector.handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"marker"));
    hold(newDisplayId);
    expectQuestion(Command::writeDisplayId, IDYES);
    expectBox(Command::writeDisplayId, written, MB_OK);
    run(Command::writeDisplayId);

    // A count of 2 is the monitor's own line plus the marker, so the selector was not rebuilt. The
    // list entry's DisplayID stays empty after the write.
    EXPECT_EQ(SendMessageW(window->displaySelector.handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(window->displays->entries[0]->displayId->size(), 0);
}

TEST_F(WriteTest, TheBackupPutsBackABlockThatAFailedWriteLeftHalfDone)
{
    const auto monitor = openOn();
    hold(bothHalvesChanged);
    // The command's two reads, the two pages of the upper half, then every
    // attempt at the first page of the lower half.
    const int writes = countOf(*monitor, BusEvent::Kind::Write);
    // Ten refusals in a row cover every attempt at that page. The upper half is already new while
    // the lower half stays old, so the EEPROM matches neither block.
    for (int attempt = 0; attempt < 10; ++attempt) {
        monitor->refusedWrites.insert(writes + 4 + attempt);
    }
    expectQuestion(Command::writeEdid, IDYES);
    // Only the start of the text is matched, because the backup's path follows it.
    boxes.expectBeginning({window->hwnd, L"Failed to write data.\nThe display's previous data are saved in ",
                           captionOf(Command::writeEdid), MB_ICONERROR},
                          IDOK);
    run(Command::writeEdid);
    const Bytes damaged = monitor->eeprom(edidAddress).contents(static_cast<int>(oldEdid.size()));
    ASSERT_NE(damaged, oldEdid);
    ASSERT_NE(damaged, bothHalvesChanged);

    const auto files = backups();
    ASSERT_EQ(files.size(), 1u);
    // The backup is loaded as a file would be and written back. The success box, and an EEPROM
    // equal to the old block, show that the backup alone restores it.
    DisplayData loaded;
    ASSERT_TRUE(loaded.loadFile(files[0].wstring()));
    hold(loaded.bytes);
    expectQuestion(Command::writeEdid, IDYES);
    expectBox(Command::writeEdid, written, MB_OK);
    run(Command::writeEdid);

    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(oldEdid.size())), oldEdid);
}

TEST_F(WriteTest, NothingIsSentWhenTheBackupCannotBeSaved)
{
    const auto monitor = openOn();
    // A folder inside a file can never be made.
    std::ofstream(scratch / "file").put('x');
    // For each folder that cannot be used, the backup fails, the box says so, and the EEPROM keeps
    // the old block.
    for (const std::filesystem::path& folder : {scratch / "file" / "Backups", std::filesystem::path()}) {
        window->backupFolder = folder.wstring();
        hold(newEdid);
        expectQuestion(Command::writeEdid, IDYES);
        expectBox(Command::writeEdid, backupFailed, MB_ICONERROR);
        run(Command::writeEdid);

        // The reads' offset writes may appear, but no data packet does, so the backup is saved
        // before anything is written.
        EXPECT_TRUE(dataPackets(*monitor).empty()) << folder.string();
        EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(oldEdid.size())), oldEdid);
    }
}

// The command adds two agreeing reads to the core's write sequence, and nothing else:
// the same packets and bus waits as the write benchmark's rename cases.
class WriteCostTest : public WriteTest, public testing::WithParamInterface<int> {};

TEST_P(WriteCostTest, IsTheCoreSequenceAfterTwoReads)
{
    // The page size is applied to the EEPROM, so the packet split of the core's sequence changes
    // with each parameter.
    const int pageSize = GetParam();
    const Bytes from = TestBlocks::edid("DEL", 0x4321, "U2720Q", 1);
    const Bytes to = TestBlocks::edid("DEL", 0x4321, "Studio Left", 1);
    const auto monitor = addMonitor(amd, {});
    monitor->eeprom(edidAddress) = TestEeprom(pageSize);
    monitor->eeprom(edidAddress).program(from);
    open();
    window->backupFolder = backupFolder().wstring();
    hold(to);
    // Clearing the log drops the start-up traffic, so only the command's transfers are compared.
    monitor->log.clear();
    expectQuestion(Command::writeEdid, IDYES);
    expectBox(Command::writeEdid, written, MB_OK);
    run(Command::writeEdid);

    // A reference monitor with the same page size and starting contents is written directly
    // through writeAndVerify. Its whole log is the core's sequence.
    const auto reference = std::make_shared<TestMonitor>();
    reference->eeprom(edidAddress) = TestEeprom(pageSize);
    reference->eeprom(edidAddress).program(from);
    TestDisplay display(reference);
    // The reference display's cached EDID is the starting block with applySizeLimits applied, and
    // it is passed to writeAndVerify together with the EEPROM's full contents.
    auto cache = std::make_unique<DisplayData>(from);
    cache->applySizeLimits();
    display.edid = DisplayDataPtr(std::move(cache));
    display.writeAndVerify(edidAddress, display.edid, DisplayData(to), reference->eeprom(edidAddress).contents());
    // One read is the two-byte write that sets offset 0, a 10 ms wait, and then 256 bytes read at
    // address + 1.
    const std::vector<BusEvent> read{BusEvent::write({edidAddress, 0x00}),
                                     BusEvent::wait(std::chrono::milliseconds(10)),
                                     BusEvent::read(static_cast<std::uint8_t>(edidAddress + 1), 256)};
    // Two reads that agree, then the core's sequence.
    std::vector<BusEvent> expected = read;
    expected.insert(expected.end(), read.begin(), read.end());
    expected.insert(expected.end(), reference->log.begin(), reference->log.end());
    EXPECT_EQ(monitor->log, expected);
}

INSTANTIATE_TEST_SUITE_P(PageSizes, WriteCostTest, testing::Values(8, 4));

struct MatchCase {
    const char* name;
    Command command;
    Bytes held;
};

class WriteMatchTest : public WriteTest, public testing::WithParamInterface<MatchCase> {};

// When the two reads agree and already hold the data, only the box shows: no question, no backup,
// no data packet.
TEST_P(WriteMatchTest, SaysSoWithoutAQuestionOrAPacket)
{
    const auto monitor = openOn();
    hold(GetParam().held);
    monitor->log.clear();
    expectBox(GetParam().command, alreadyMatches, MB_OK);
    run(GetParam().command);

    // The two reads that must agree before anything is written, and nothing else.
    const std::uint8_t address = addressOf(GetParam().command);
    const std::vector<BusEvent> read = {BusEvent::write({address, 0x00}), BusEvent::wait(std::chrono::milliseconds(10)),
                                        BusEvent::read(static_cast<std::uint8_t>(address + 1), 256)};
    std::vector<BusEvent> twoReads = read;
    twoReads.insert(twoReads.end(), read.begin(), read.end());
    EXPECT_EQ(monitor->log, twoReads);
    EXPECT_TRUE(backups().empty());
}

// Holding just the first 128 bytes of the monitor's EDID also counts as matching.
INSTANTIATE_TEST_SUITE_P(Cases, WriteMatchTest,
                         testing::Values(MatchCase{"IdenticalEdid", Command::writeEdid, oldEdid},
                                         MatchCase{"BaseBlockOfTheMonitorsEdid", Command::writeEdid,
                                                   firstBytes(oldEdid, 128)},
                                         MatchCase{"IdenticalDisplayId", Command::writeDisplayId, oldDisplayId}),
                         CaseName());

struct QuestionCase {
    const char* name;
    Command command;
    Bytes held;
    // The question's first line; empty for a question without one.
    std::wstring warning;
};

class WriteQuestionTest : public WriteTest, public testing::WithParamInterface<QuestionCase> {};

// Answering No ends the command: no data packets, both EEPROMs intact, and no backup, so the
// backup is made only after Yes.
TEST_P(WriteQuestionTest, AsksWithTheWarningAndNoWritesNothing)
{
    const auto monitor = openOn();
    hold(GetParam().held);
    expectQuestion(GetParam().command, IDNO, GetParam().warning);
    run(GetParam().command);

    EXPECT_TRUE(dataPackets(*monitor).empty());
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(oldEdid.size())), oldEdid);
    EXPECT_EQ(monitor->eeprom(displayIdAddress).contents(static_cast<int>(oldDisplayId.size())), oldDisplayId);
    EXPECT_TRUE(backups().empty());
}

// Adding one to the last byte breaks each block's checksum: byte 127 for the EDID base block, and
// the final byte for the DisplayID.
const Bytes badEdidChecksum = withByte(newEdid, 127, static_cast<std::uint8_t>(newEdid[127] + 1));
const Bytes badDisplayIdChecksum =
    withByte(newDisplayId, newDisplayId.size() - 1, static_cast<std::uint8_t>(newDisplayId.back() + 1));

// Under Write EDID a clean DisplayID gets no warning, while under Write DisplayID an EDID gets the
// not-valid warning. 64 pattern bytes are neither kind of block.
INSTANTIATE_TEST_SUITE_P(Cases, WriteQuestionTest,
                         testing::Values(QuestionCase{"CleanEdid", Command::writeEdid, newEdid, L""},
                                         QuestionCase{"EdidChecksum", Command::writeEdid, badEdidChecksum,
                                                      L"EDID checksum is invalid.\n"},
                                         QuestionCase{"CleanDisplayIdAsEdid", Command::writeEdid, newDisplayId, L""},
                                         QuestionCase{"DisplayIdChecksumAsEdid", Command::writeEdid,
                                                      badDisplayIdChecksum, L"DisplayID checksum is invalid.\n"},
                                         QuestionCase{"NeitherAsEdid", Command::writeEdid, TestBlocks::pattern(64),
                                                      L"Data is not a valid EDID or DisplayID.\n"},
                                         QuestionCase{"CleanDisplayId", Command::writeDisplayId, newDisplayId, L""},
                                         QuestionCase{"DisplayIdChecksum", Command::writeDisplayId,
                                                      badDisplayIdChecksum, L"DisplayID checksum is invalid.\n"},
                                         QuestionCase{"EdidAsDisplayId", Command::writeDisplayId, newEdid,
                                                      L"Data is not a valid DisplayID.\n"},
                                         QuestionCase{"NeitherAsDisplayId", Command::writeDisplayId,
                                                      TestBlocks::pattern(64), L"Data is not a valid DisplayID.\n"}),
                         CaseName());

// How a test monitor goes wrong, set up on it after the window read its EDID
// at start-up; transfers are counted from there.
enum class Fault { none, firstReadRefused, packetRefused, readBackRefused, writeProtected, upperHalfProtected };

struct FailureCase {
    const char* name;
    Command command;
    Fault fault;
    // The box's first line; the success text for a monitor that recovers.
    std::wstring text;
    UINT icon;
    // Whether a second line names the backup.
    bool backupLine;
    // Whether the byte-mode pass ran.
    bool bytePass;
};

class WriteFailureTest : public WriteTest, public testing::WithParamInterface<FailureCase> {
protected:
    // Refusals are keyed by position in the whole log, so they are counted from the transfers
    // already logged. With r reads logged, reads refuses the command's first read, and reads + 2
    // refuses the third read, the read-back after the two opening reads.
    void inject(TestMonitor& monitor, Fault fault, std::uint8_t address)
    {
        const int reads = countOf(monitor, BusEvent::Kind::Read);
        const int writes = countOf(monitor, BusEvent::Kind::Write);
        switch (fault) {
        case Fault::none:
            break;
        case Fault::firstReadRefused:
            monitor.refusedReads.insert(reads);
            break;
        case Fault::packetRefused:
            // The command's first two writes set the offset for its two
            // reads; every attempt at the first page after them is refused.
            for (int attempt = 0; attempt < 10; ++attempt) {
                monitor.refusedWrites.insert(writes + 2 + attempt);
            }
            break;
        case Fault::readBackRefused:
            monitor.refusedReads.insert(reads + 2);
            break;
        case Fault::writeProtected:
            // protectedFrom 0 protects every byte; 128 protects only the upper half, so a write
            // can take the lower half and then fail to verify.
            monitor.eeprom(address).protectedFrom = 0;
            break;
        case Fault::upperHalfProtected:
            monitor.eeprom(address).protectedFrom = 128;
            break;
        }
    }
};

TEST_P(WriteFailureTest, ShowsTheOutcomeAndWhereTheOldBlockIs)
{
    const FailureCase& c = GetParam();
    const auto monitor = openOn();
    const std::uint8_t address = addressOf(c.command);
    const Bytes before = monitor->eeprom(address).contents();
    hold(c.command == Command::writeEdid ? bothHalvesChanged : newDisplayId);
    inject(*monitor, c.fault, address);
    // A refused first read ends the command before the question is asked, so no answer is scripted
    // for it.
    if (c.fault != Fault::firstReadRefused) {
        expectQuestion(c.command, IDYES);
    }
    const Box box{window->hwnd, c.text, captionOf(c.command), c.icon};
    const std::wstring backupLine = L"\nThe display's previous data are saved in ";
    if (c.backupLine) {
        // The file's name is made as it is saved: the path is checked below.
        boxes.expectBeginning({box.owner, c.text + backupLine, box.caption, box.type}, IDOK);
    } else {
        boxes.expect(box, IDOK);
    }
    run(c.command);

    const auto files = backups();
    if (c.fault == Fault::firstReadRefused) {
        EXPECT_TRUE(files.empty());
        EXPECT_TRUE(dataPackets(*monitor).empty());
        return;
    }
    ASSERT_EQ(files.size(), 1u);
    const Bytes saved = TestFiles::readBytes(files[0]);
    EXPECT_EQ(saved, c.command == Command::writeEdid ? oldEdid : oldDisplayId);
    // The backup equals the start of what the EEPROM held before the command.
    EXPECT_EQ(saved, firstBytes(before, saved.size()));
    if (c.backupLine) {
        ASSERT_FALSE(boxes.shown.empty());
        const std::wstring& shown = boxes.shown.back().text;
        // The path sits between the backup line and a final full stop. It must be absolute and
        // name the same file that is found in the folder.
        const std::size_t start = c.text.size() + backupLine.size();
        ASSERT_TRUE(shown.size() > start && shown.back() == L'.') << std::string(shown.begin(), shown.end());
        const std::filesystem::path named = shown.substr(start, shown.size() - start - 1);
        EXPECT_TRUE(named.is_absolute());
        EXPECT_TRUE(std::filesystem::equivalent(named, files[0]));
    }
    const auto packets = dataPackets(*monitor);
    // A three-byte data packet carries a single byte after its address and offset, which marks the
    // byte-mode pass.
    const bool bytePackets =
        std::any_of(packets.begin(), packets.end(), [](const BusEvent& event) { return event.packet.size() == 3; });
    EXPECT_EQ(bytePackets, c.bytePass);
}

// Only a failed read-back and a failed verification name a backup in the box, and only the
// verification failure, with the upper half protected, runs the byte-mode pass. A refused first
// packet reports the data unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteFailureTest,
    testing::Values(FailureCase{"FirstReadFails", Command::writeEdid, Fault::firstReadRefused,
                                L"Failed to communicate with display.", MB_ICONERROR, false, false},
                    // The monitor refused the first packet: it holds what it held.
                    FailureCase{"PacketRefused", Command::writeEdid, Fault::packetRefused,
                                L"Failed to write data.\nThe display's data are unchanged.", MB_ICONERROR, false,
                                false},
                    FailureCase{"ReadBackFails", Command::writeEdid, Fault::readBackRefused, L"Failed to read data.",
                                MB_ICONERROR, true, false},
                    FailureCase{"WriteProtected", Command::writeEdid, Fault::writeProtected,
                                L"Display is write-protected.", MB_ICONERROR, false, false},
                    FailureCase{"VerificationFails", Command::writeEdid, Fault::upperHalfProtected,
                                L"Failed to verify data.", MB_ICONERROR, true, true},
                    FailureCase{"Success", Command::writeEdid, Fault::none, written, MB_OK, false, false},
                    FailureCase{"DisplayIdWriteProtected", Command::writeDisplayId, Fault::writeProtected,
                                L"Display is write-protected.", MB_ICONERROR, false, false},
                    FailureCase{"DisplayIdReadBackFails", Command::writeDisplayId, Fault::readBackRefused,
                                L"Failed to read data.", MB_ICONERROR, true, false}),
    CaseName());

}
