// Restore...: the display's backups, how the chosen one differs from what
// the monitor holds, and putting it back or into the data view.

#include "main_window/RestoreDialog.h"
#include "controls/support/DialogScript.h"
#include "data/files/BackupFile.h"
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "procedures/LoadProcedure.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestFiles.h"
#include "ui/QuestionBox.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Steps = std::vector<std::function<void()>>;
constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr std::uint8_t edidAddress = Oskal::DisplayImpl::edidAddress;
constexpr wchar_t caption[] = L"Restore";
constexpr wchar_t question[] = L"Are you sure you want to write the data to the display?";
constexpr wchar_t written[] = L"Data written successfully.";

// An EDID with its serial number (bytes 12 to 15, least significant first)
// set and its base block's checksum mended.
Bytes withSerial(Bytes bytes, std::uint32_t serial)
{
    for (int i = 0; i < 4; ++i) {
        bytes[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(serial >> (8 * i));
    }
    bytes[127] = static_cast<std::uint8_t>(-std::accumulate(bytes.begin(), bytes.begin() + 127, 0));
    return bytes;
}

const Bytes oldEdid = withSerial(TestBlocks::edid("QLN", 0x2701, "OLD NAME", 1), 1001);
const Bytes newEdid = withSerial(TestBlocks::edid("QLN", 0x2701, "NEW NAME", 1), 1001);
const Bytes thirdEdid = withSerial(TestBlocks::edid("QLN", 0x2701, "THIRD NAME", 1), 1001);
const Bytes otherEdid = withSerial(TestBlocks::edid("OTH", 0x0042, "OTHER", 1), 2002);

std::wstring windowText(HWND window)
{
    wchar_t text[512]{};
    GetWindowTextW(window, text, 512);
    return text;
}

// The main window over one monitor, with the backups in a scratch folder
// and Explorer replaced. Each dialog the window shows plays the next steps
// of plans; the Restore dialog is at hand in restore while it runs.
class RestoreDialogTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        window.reset();
    }

    std::shared_ptr<TestMonitor> openOn(const Bytes& edid, const Bytes& displayId = {})
    {
        auto monitor = addMonitor(amd, edid, displayId);
        open();
        window->backupFolder = folder().wstring();
        window->openFolder = [this](const std::wstring& opened) {
            openedFolders.push_back(opened);
            return true;
        };
        window->dialogShowing = [this](UI::Dialog& dialog) {
            shown = &dialog;
            restore = dynamic_cast<RestoreDialog*>(&dialog);
            if (plans.empty()) {
                ADD_FAILURE() << "a dialog nobody expected";
                plans.push_back({});
            }
            scripts.push_back(std::make_unique<DialogScript>(dialog, std::move(plans.front())));
            plans.pop_front();
        };
        return monitor;
    }

    std::filesystem::path folder() const
    {
        return scratch / "Backups";
    }

    // A backup as a write saves it, at a time of the test's choosing.
    void saveBackup(const Bytes& bytes, int minutesAgo = 0, BackupFile::Kind kind = BackupFile::Kind::edid)
    {
        std::filesystem::create_directories(folder());
        std::wstring path;
        ASSERT_TRUE(BackupFile::save(DisplayData(bytes), kind, folder().wstring(),
                                     std::chrono::system_clock::now() - std::chrono::minutes(minutesAgo), path));
    }

    std::size_t backupCount() const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            if (entry.is_regular_file()) {
                ++count;
            }
        }
        return count;
    }

    // Opens Restore and plays steps in it, then the plans of later dialogs.
    void runRestore(Steps steps)
    {
        plans.push_front(std::move(steps));
        click(window->restoreButton);
    }

    std::vector<std::wstring> row(const UI::Controls::ListView& rows, int index) const
    {
        std::vector<std::wstring> cells;
        for (int column = 0; column < 5; ++column) {
            cells.push_back(rows.cell(index, column));
        }
        return cells;
    }

    std::function<void()> choose(int rowIndex)
    {
        return [this, rowIndex] { restore->backupList.select(rowIndex); };
    }

    std::function<void()> pressWrite()
    {
        return [this] { restore->writeButton.handleNotification(BN_CLICKED); };
    }

    std::function<void()> pressLoad()
    {
        return [this] { restore->loadButton.handleNotification(BN_CLICKED); };
    }

    const ScratchFolder scratch{"oskal-restore"};
    std::deque<Steps> plans;
    std::vector<std::unique_ptr<DialogScript>> scripts;
    // The dialog up now, and the Restore dialog while it is up.
    UI::Dialog* shown = nullptr;
    RestoreDialog* restore = nullptr;
    std::vector<std::wstring> openedFolders;
};

// Two writes through the window each leave a backup; Restore lists them,
// the one made last first, each with its serial.
TEST_F(RestoreDialogTest, ListsTheBackupsOfWritesNewestFirstWithTheirSerial)
{
    openOn(oldEdid);
    for (const Bytes& next : {newEdid, thirdEdid}) {
        holdData(next);
        window->writeEdidButton.enable();
        boxes.expect({window->hwnd, question, L"Write EDID", MB_YESNO}, IDYES);
        boxes.expect({window->hwnd, written, L"Write EDID", MB_OK}, IDOK);
        click(window->writeEdidButton);
        // Backups are named to the second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    ASSERT_EQ(backupCount(), 2u);
    std::vector<std::vector<std::wstring>> rows;
    runRestore({[&] {
        for (int i = 0; i < restore->backupList.rowCount(); ++i) {
            rows.push_back(row(restore->backupList, i));
        }
        DialogScript::press(VK_ESCAPE);
    }});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[0][0], rows[1][0]);
    // The second write saved what the first had written.
    EXPECT_EQ(TestFiles::readBytes(folder() / rows[0][4]), newEdid);
    EXPECT_EQ(TestFiles::readBytes(folder() / rows[1][4]), oldEdid);
    for (const auto& cells : rows) {
        EXPECT_EQ(cells[1], L"EDID");
        EXPECT_EQ(cells[2], L"256 bytes");
        EXPECT_EQ(cells[3], L"1001");
        EXPECT_NE(cells[4].find(L"-EDID-QLN2701"), std::wstring::npos);
    }
}

// Choosing a row compares the backup with the monitor's block, byte by
// byte and line by line; before that, nothing can be written or loaded.
TEST_F(RestoreDialogTest, AChosenBackupShowsHowItDiffers)
{
    openOn(newEdid);
    saveBackup(oldEdid);
    bool usableBefore = true;
    std::wstring bytesLine;
    std::vector<std::vector<std::wstring>> lines;
    bool usableAfter = false;
    runRestore({[&] {
                    usableBefore = restore->writeButton.isEnabled() || restore->loadButton.isEnabled();
                    EXPECT_EQ(restore->differenceLabel.text(),
                              L"Choose a backup to see how it differs from what the display holds.");
                },
                choose(0),
                [&] {
                    bytesLine = restore->differenceLabel.text();
                    for (int i = 0; i < restore->differenceList.rowCount(); ++i) {
                        lines.push_back({restore->differenceList.cell(i, 0), restore->differenceList.cell(i, 1),
                                         restore->differenceList.cell(i, 2)});
                    }
                    usableAfter = restore->writeButton.isEnabled() && restore->loadButton.isEnabled();
                    DialogScript::press(VK_ESCAPE);
                }});
    EXPECT_FALSE(usableBefore);
    EXPECT_TRUE(usableAfter);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < oldEdid.size(); ++i) {
        if (oldEdid[i] != newEdid[i]) {
            ++differing;
        }
    }
    EXPECT_EQ(bytesLine, std::to_wstring(differing) + L" bytes differ from what the display holds.");
    EXPECT_EQ(lines,
              (std::vector<std::vector<std::wstring>>{{L"product name", L"NEW NAME", L"OLD NAME"},
                                                      {L"monitor name", L"NEW NAME", L"OLD NAME"}}));
}

// The backup goes back whole, through a write's question, backup and
// verification; the data view then holds it.
TEST_F(RestoreDialogTest, WriteToMonitorPutsBackEveryByte)
{
    const auto monitor = openOn(newEdid);
    saveBackup(oldEdid);
    boxes.expect({window->hwnd, question, caption, MB_YESNO}, IDYES);
    boxes.expect({window->hwnd, written, caption, MB_OK}, IDOK);
    runRestore({choose(0), pressWrite()});
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(oldEdid.size())), oldEdid);
    EXPECT_EQ(window->data->bytes, oldEdid);
    EXPECT_EQ(window->selectedDisplay->edid->bytes, oldEdid);
    // The write kept what the monitor held before it.
    EXPECT_EQ(backupCount(), 2u);
}

// A DisplayID backup goes back to the DisplayID's own EEPROM, the EDID's
// staying as it was.
TEST_F(RestoreDialogTest, ADisplayIdBackupGoesBackToItsOwnAddress)
{
    const Bytes oldDisplayId = TestBlocks::displayId("QLN", 0x3201, "OLD NAME");
    const Bytes newDisplayId = TestBlocks::displayId("QLN", 0x3201, "NEW NAME");
    const auto monitor = openOn(newEdid, newDisplayId);
    saveBackup(oldDisplayId, 0, BackupFile::Kind::displayId);
    std::wstring kind;
    boxes.expect({window->hwnd, question, caption, MB_YESNO}, IDYES);
    boxes.expect({window->hwnd, written, caption, MB_OK}, IDOK);
    runRestore({choose(0), [&] {
                    kind = restore->backupList.cell(0, 1);
                    restore->writeButton.handleNotification(BN_CLICKED);
                }});
    EXPECT_EQ(kind, L"DisplayID");
    EXPECT_EQ(monitor->eeprom(Oskal::DisplayImpl::displayIdAddress).contents(static_cast<int>(oldDisplayId.size())),
              oldDisplayId);
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(newEdid.size())), newEdid);
    EXPECT_EQ(window->data->bytes, oldDisplayId);
}

struct ChangeNothingCase {
    const char* name;
    // What the user does in the dialog after choosing the backup.
    std::function<void(RestoreDialog&)> act;
};

const ChangeNothingCase changeNothingCases[] = {
    {"Esc", [](RestoreDialog&) { DialogScript::press(VK_ESCAPE); }},
    {"Close", [](RestoreDialog& dialog) { dialog.closeButton.handleNotification(BN_CLICKED); }},
    {"CloseBox", [](RestoreDialog& dialog) { PostMessageW(dialog.hwnd, WM_CLOSE, 0, 0); }},
};

class RestoreCloseTest : public RestoreDialogTest, public testing::WithParamInterface<ChangeNothingCase> {};

TEST_P(RestoreCloseTest, ClosingChangesNothing)
{
    const auto monitor = openOn(newEdid);
    saveBackup(oldEdid);
    holdData(thirdEdid);
    runRestore({choose(0), [this] { GetParam().act(*restore); }});
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(newEdid.size())), newEdid);
    EXPECT_EQ(window->data->bytes, thirdEdid);
    EXPECT_EQ(backupCount(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(IsWindowEnabled(window->hwnd));
}

INSTANTIATE_TEST_SUITE_P(Ways, RestoreCloseTest, testing::ValuesIn(changeNothingCases), CaseName());

// Another product's backup is listed only with the check box, marked, and
// goes back only after the question's verb: the command line's --force.
// Cancel there leaves the monitor, the data and the backups as they were.
struct OtherProductCase {
    const char* name;
    std::size_t verb;
    bool written;
};

const OtherProductCase otherProductCases[] = {
    {"WriteToMonitor", 0, true},
    {"Cancel", 1, false},
};

class RestoreOtherProductTest : public RestoreDialogTest, public testing::WithParamInterface<OtherProductCase> {};

TEST_P(RestoreOtherProductTest, IsAskedAboutWithVerbButtons)
{
    const auto monitor = openOn(newEdid);
    saveBackup(otherEdid);
    int rowsBefore = -1;
    std::wstring fileCell;
    std::wstring asked;
    const OtherProductCase& c = GetParam();
    if (c.written) {
        boxes.expect({window->hwnd, question, caption, MB_YESNO}, IDYES);
        boxes.expect({window->hwnd, written, caption, MB_OK}, IDOK);
    }
    plans.push_back({[&] {
        ASSERT_NE(dynamic_cast<UI::QuestionBox*>(shown), nullptr);
        asked = windowText(shown->hwnd) + L": " + windowText(GetWindow(shown->hwnd, GW_CHILD));
        if (c.verb == 0) {
            DialogScript::type(L'w', true);
        } else {
            DialogScript::press(VK_ESCAPE);
        }
    }});
    runRestore({[&] { rowsBefore = restore->backupList.rowCount(); }, [&] { click(restore->otherProducts); }, choose(0),
                [&] {
                    fileCell = restore->backupList.cell(0, 4);
                    restore->writeButton.handleNotification(BN_CLICKED);
                }});
    EXPECT_EQ(rowsBefore, 0);
    EXPECT_NE(fileCell.find(L"-EDID-OTH0042.bin (another product)"), std::wstring::npos) << fileCell;
    EXPECT_EQ(asked, std::wstring(caption) + L": " + LoadProcedure::otherProductReport(L"OTH0042", L"QLN2701"));
    const Bytes expected = c.written ? otherEdid : newEdid;
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(expected.size())), expected);
    EXPECT_EQ(backupCount(), c.written ? 2u : 1u);
    EXPECT_EQ(window->data->bytes.empty(), !c.written);
}

INSTANTIATE_TEST_SUITE_P(Answers, RestoreOtherProductTest, testing::ValuesIn(otherProductCases), CaseName());

// Another monitor of the same model: listed with the display's own, and
// asked about in the restore procedure's words before anything is sent.
TEST_F(RestoreDialogTest, AnotherSerialsBackupIsAskedAbout)
{
    const auto monitor = openOn(newEdid);
    saveBackup(withSerial(oldEdid, 9999));
    std::wstring asked;
    plans.push_back({[&] {
        asked = windowText(GetWindow(shown->hwnd, GW_CHILD));
        DialogScript::press(VK_RETURN);
    }});
    runRestore({choose(0), pressWrite()});
    EXPECT_EQ(asked, L"Serial number does not match display: the backup is of 9999, the display is 1001.");
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(newEdid.size())), newEdid);
    EXPECT_EQ(backupCount(), 1u);
}

// Load puts the backup into the data view as Load file... does, and
// writes nothing.
TEST_F(RestoreDialogTest, LoadPutsTheBackupIntoTheDataView)
{
    const auto monitor = openOn(newEdid);
    saveBackup(oldEdid);
    runRestore({choose(0), pressLoad()});
    EXPECT_EQ(window->data->bytes, oldEdid);
    EXPECT_TRUE(window->writeEdidButton.isEnabled());
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(newEdid.size())), newEdid);
    EXPECT_EQ(backupCount(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RestoreDialogTest, OpenFolderOpensTheBackupFolder)
{
    openOn(newEdid);
    runRestore({[&] {
                    EXPECT_EQ(restore->differenceLabel.text(),
                              L"No backups of this display in " + folder().wstring() + L".");
                    DialogScript::type(L'f', true);
                },
                [] { DialogScript::press(VK_ESCAPE); }});
    EXPECT_EQ(openedFolders, std::vector<std::wstring>{folder().wstring()});
}

struct ShotCase {
    const char* name;
    int dpi;
    bool dark;
};

const ShotCase shotCases[] = {{"Dpi96Light", 96, false}, {"Dpi96Dark", 96, true}};

class RestoreScreenshot : public RestoreDialogTest, public testing::WithParamInterface<ShotCase> {};

// Restore with a backup chosen and its difference shown, saved as
// screenshots/restore-Dpi96Light.png and restore-Dpi96Dark.png for a person to judge; the
// dialog takes the main window's theme.
TEST_P(RestoreScreenshot, ShowsADifference)
{
    const ShotCase& shot = GetParam();
    system.setDpi(shot.dpi);
    system.setDarkApps(shot.dark);
    openOn(newEdid);
    saveBackup(oldEdid, 60);
    saveBackup(thirdEdid, 30);
    std::unique_ptr<DibCanvas> canvas;
    runRestore({choose(1), [&] {
                    canvas = DialogScript::capture(*restore);
                    EXPECT_EQ(restore->theme.windowColor, window->theme.windowColor);
                    EXPECT_EQ(canvas->pixel(1, 1), restore->theme.windowColor);
                    DialogScript::press(VK_ESCAPE);
                }});
    ASSERT_TRUE(canvas);
    const std::string name = shot.name;
    EXPECT_TRUE(canvas->savePng(screenshotFolder() + L"\\restore-" + std::wstring(name.begin(), name.end()) + L".png"));
}

INSTANTIATE_TEST_SUITE_P(Variants, RestoreScreenshot, testing::ValuesIn(shotCases), CaseName());

}
