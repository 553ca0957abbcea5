// Factory EDID... of the Restore dialog: the display's model looked up in
// the made-up collection of tests/data, the monitor's own group first, and
// a group loaded with the monitor's own serial, week and year.

#include "controls/support/DialogScript.h"
#include "core/DataTestSupport.h"
#include "data/collection/CollectionEntry.h"
#include "data/collection/EdidGroups.h"
#include "display/DisplayImpl.h"
#include "main_window/FactoryEdidDialog.h"
#include "main_window/RestoreDialog.h"
#include "main_window/support/FakeFileDialog.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"
#include "winsupport/CollectionFolderSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::function<void()>>;
constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr wchar_t settingKey[] = L"Software\\Oskal\\Tests\\FactoryEdid";
constexpr wchar_t caption[] = L"Factory EDID";

fs::path collection()
{
    return DataTestSupport::dataDir() / "collection";
}

// A monitor of product OSK1234 whose last extension lost its checksum: its
// readable parts are group B's, its serial 777001, OSKMON777, week 23 of 2022.
const std::vector<std::uint8_t> monitorEdid =
    DataTestSupport::readBytes(collection() / "monitor-extension-damaged.bin");

// The main window over that monitor, with the collection's folder kept
// under a key of the test's own and the folder dialog replaced. Restore's
// script presses Factory EDID...; the Factory EDID dialog plays the steps
// given, and is at hand in factory while it runs.
class FactoryEdidTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        window.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, settingKey);
    }

    void openOn()
    {
        addMonitor(amd, monitorEdid);
        open();
        window->backupFolder = (scratch / "Backups").wstring();
        window->collectionFolder = CollectionFolderSetting(settingKey);
        window->createFileDialog = FakeFileDialog<IFileOpenDialog>::factory(folderDialog);
        window->dialogShowing = [this](UI::Dialog& dialog) {
            factory = dynamic_cast<FactoryEdidDialog*>(&dialog);
            if (factory && progressShown) {
                factory->progressShown = progressShown;
            }
            if (plans.empty()) {
                ADD_FAILURE() << "a dialog nobody expected";
                plans.push_back({});
            }
            scripts.push_back(std::make_unique<DialogScript>(dialog, std::move(plans.front())));
            plans.pop_front();
        };
    }

    // Opens Restore, presses Factory EDID... by its access key and plays
    // steps there.
    void runFactory(Steps steps)
    {
        plans.push_back({[] { DialogScript::type(L'e', true); }});
        plans.push_back(std::move(steps));
        click(window->restoreButton);
    }

    std::size_t folderDialogs() const
    {
        return static_cast<std::size_t>(
            std::count(folderDialog.events.begin(), folderDialog.events.end(), "dialog released"));
    }

    std::vector<std::wstring> row(int index) const
    {
        std::vector<std::wstring> cells;
        for (int column = 0; column < 6; ++column) {
            cells.push_back(factory->groupList.cell(index, column));
        }
        return cells;
    }

    const ScratchFolder scratch{"oskal-factory"};
    FakeDialogPlan folderDialog;
    std::deque<Steps> plans;
    std::vector<std::unique_ptr<DialogScript>> scripts;
    FactoryEdidDialog* factory = nullptr;
    std::function<void(const CollectionWalk::Tally&)> progressShown;
};

struct TreeCase {
    const char* name;
    const char* folder;
};

class FactoryEdidTreeTest : public FactoryEdidTest, public testing::WithParamInterface<TreeCase> {};

// In the collection's layout and as a loose tree alike: the folder is asked
// for and kept, and the group that matches the monitor comes first, then
// the others by size.
TEST_P(FactoryEdidTreeTest, ListsTheMonitorsOwnGroupFirst)
{
    openOn();
    const fs::path folder = collection() / GetParam().folder;
    folderDialog.path = folder.wstring();
    std::vector<std::vector<std::wstring>> rows;
    std::wstring said;
    runFactory({[&] {
        said = factory->folderLabel.text();
        for (int i = 0; i < factory->groupList.rowCount(); ++i) {
            rows.push_back(row(i));
        }
        DialogScript::press(VK_ESCAPE);
    }});
    EXPECT_EQ(folderDialog.title, L"Choose the EDID collection's folder");
    EXPECT_TRUE(folderDialog.options & FOS_PICKFOLDERS);
    EXPECT_EQ(CollectionFolderSetting(settingKey).load(), folder.wstring());
    EXPECT_EQ(said.rfind(L"Collection: " + folder.wstring() + L"\nOSK1234: 6 entries in 3 groups.", 0), 0u) << said;
    const std::wstring matches = L"matches the display's readable blocks";
    const std::wstring differs = L"differs from the display's readable blocks";
    const std::vector<std::vector<std::wstring>> expected = {
        {L"1 entry", L"OSKAL TEST", L"2021", L"256 bytes, 1 extension", L"1920x1080 at 60.00 Hz", matches},
        {L"3 entries", L"OSKAL TEST", L"2020", L"256 bytes, 1 extension", L"1920x1080 at 60.00 Hz", differs},
        {L"2 entries", L"OSKAL TEST", L"2020", L"128 bytes, 0 extensions", L"1920x1080 at 60.00 Hz", differs}};
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Trees, FactoryEdidTreeTest,
                         testing::Values(TreeCase{"Layout", "layout"}, TreeCase{"Loose", "loose"}), CaseName());

// Load puts group B into the data view with the monitor's serial number,
// serial text, week and year in place of the donor's, and says so.
TEST_F(FactoryEdidTest, LoadCarriesTheMonitorsSerialWeekAndYearOver)
{
    openOn();
    folderDialog.path = (collection() / "layout").wstring();
    std::wstring difference;
    boxes.expect({window->hwnd,
                  L"Serial number: 777001, the display's own.\nSerial text: OSKMON777, the display's own.\n"
                  L"Made: week 23 of 2022, the display's own.",
                  caption, MB_ICONINFORMATION},
                 IDOK);
    runFactory({[&] {
        difference = factory->differenceLabel.text();
        DialogScript::type(L'l', true);
    }});
    EXPECT_FALSE(difference.empty());
    const DisplayData& loaded = *window->data;
    ASSERT_EQ(loaded.size(), 256);
    const auto donor = CollectionEntry::load((collection() / "loose/b-2004.dat").wstring());
    ASSERT_TRUE(donor);
    EXPECT_EQ(EdidGroups::key(loaded), EdidGroups::key(*donor));
    EXPECT_TRUE(loaded.edidChecksumValid());
    // Serial number (12-15), week (16) and year (17) are the monitor's bytes.
    for (std::size_t i = 12; i < 18; ++i) {
        EXPECT_EQ(loaded.bytes[i], monitorEdid[i]) << "byte " << i;
    }
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Once chosen, the folder is not asked for again.
TEST_F(FactoryEdidTest, RemembersTheFolder)
{
    openOn();
    folderDialog.path = (collection() / "layout").wstring();
    for (int run = 0; run < 2; ++run) {
        int rows = 0;
        runFactory({[&] {
            rows = factory->groupList.rowCount();
            DialogScript::press(VK_ESCAPE);
        }});
        EXPECT_EQ(rows, 3);
    }
    EXPECT_EQ(folderDialogs(), 1u);
}

struct EmptyCase {
    const char* name;
    const char* folder;
    std::wstring said;
};

class FactoryEdidEmptyTest : public FactoryEdidTest, public testing::WithParamInterface<EmptyCase> {};

// A folder that is missing or holds no EDID is said in find's words, and
// another can be chosen at once.
TEST_P(FactoryEdidEmptyTest, SaysSoAndLetsTheUserChooseAnother)
{
    fs::create_directories(scratch / "empty");
    const fs::path folder = scratch / GetParam().folder;
    openOn();
    folderDialog.path = folder.wstring();
    std::wstring said;
    int rowsBefore = -1;
    int rowsAfter = -1;
    runFactory({[&] {
                    said = factory->folderLabel.text();
                    rowsBefore = factory->groupList.rowCount();
                    EXPECT_FALSE(factory->loadButton.isEnabled());
                    folderDialog.path = (collection() / "layout").wstring();
                    DialogScript::type(L'f', true);
                },
                [&] {
                    rowsAfter = factory->groupList.rowCount();
                    DialogScript::press(VK_ESCAPE);
                }});
    EXPECT_EQ(said, L"The folder " + folder.wstring() + GetParam().said);
    EXPECT_EQ(rowsBefore, 0);
    EXPECT_EQ(rowsAfter, 3);
    EXPECT_EQ(CollectionFolderSetting(settingKey).load(), (collection() / "layout").wstring());
}

INSTANTIATE_TEST_SUITE_P(Folders, FactoryEdidEmptyTest,
                         testing::Values(EmptyCase{"Missing", "missing", L" does not exist."},
                                         EmptyCase{"Empty", "empty", L" holds no EDID."}),
                         CaseName());

// A walk of a large loose tree shows its count, only Cancel answers while it
// runs, and Cancel stops it where it is.
TEST_F(FactoryEdidTest, CancelStopsTheWalk)
{
    const fs::path tree = scratch / "tree";
    fs::create_directories(tree);
    for (int i = 0; i < 120; ++i) {
        fs::copy_file(collection() / "loose/a-2001.bin", tree / ("a-" + std::to_string(i) + ".bin"));
    }
    openOn();
    folderDialog.path = tree.wstring();
    std::vector<std::size_t> counts;
    std::wstring during;
    progressShown = [&](const CollectionWalk::Tally& tally) {
        counts.push_back(tally.entries);
        during = factory->folderLabel.text();
        EXPECT_FALSE(factory->closeButton.isEnabled());
        EXPECT_FALSE(factory->folderButton.isEnabled());
        EXPECT_TRUE(factory->stopButton.isEnabled());
        PostMessageW(factory->stopButton.handle(), BM_CLICK, 0, 0);
    };
    std::wstring said;
    bool closable = false;
    runFactory({[&] {
        said = factory->folderLabel.text();
        closable = factory->closeButton.isEnabled() && !factory->stopButton.isEnabled();
        DialogScript::press(VK_ESCAPE);
    }});
    EXPECT_EQ(counts, std::vector<std::size_t>{50});
    EXPECT_EQ(during, L"Reading " + tree.wstring() + L": 50 files");
    EXPECT_EQ(said, L"The search of " + tree.wstring() + L" was cancelled.");
    EXPECT_TRUE(closable);
}

struct ShotCase {
    const char* name;
    int dpi;
    bool dark;
};

const ShotCase shotCases[] = {{"Dpi96Light", 96, false}, {"Dpi96Dark", 96, true}};

class FactoryEdidScreenshot : public FactoryEdidTest, public testing::WithParamInterface<ShotCase> {};

// The groups with the monitor's own chosen and its difference shown, saved
// as screenshots/factory-edid-Dpi96Light.png and factory-edid-Dpi96Dark.png
// for a person to judge.
TEST_P(FactoryEdidScreenshot, ShowsTheGroups)
{
    const ShotCase& shot = GetParam();
    system.setDpi(shot.dpi);
    system.setDarkApps(shot.dark);
    openOn();
    folderDialog.path = (collection() / "layout").wstring();
    std::unique_ptr<DibCanvas> canvas;
    runFactory({[&] {
        canvas = DialogScript::capture(*factory);
        EXPECT_EQ(canvas->pixel(1, 1), factory->theme.windowColor);
        DialogScript::press(VK_ESCAPE);
    }});
    ASSERT_TRUE(canvas);
    const std::string name = shot.name;
    EXPECT_TRUE(
        canvas->savePng(screenshotFolder() + L"\\factory-edid-" + std::wstring(name.begin(), name.end()) + L".png"));
}

INSTANTIATE_TEST_SUITE_P(Variants, FactoryEdidScreenshot, testing::ValuesIn(shotCases), CaseName());

}
