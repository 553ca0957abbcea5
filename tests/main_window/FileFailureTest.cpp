/*
 * Runs the main window's Save file and Load file commands against a FakeFileDialog whose plan can
 * make one named call fail. It hooks CoTaskMemFree, CoUninitialize and CoInitializeEx so that
 * freeing the handed path and uninitialising COM are logged into the same plan's events as the
 * dialog's and the item's releases. The fixture's constructor records the real functions, SetUp
 * points the global watched at the fixture's plan, and TearDown clears it before the window is
 * destroyed. expectFailure registers the expected error box and snapshots the events at the moment
 * it shows, so a test can tell what had been released before the user saw the error. The parameter
 * tables pair each failing call with its message and its release order.
 */
#include "display/DisplayImpl.h"
#include "main_window/support/ComFunctionHook.h"
#include "main_window/support/FakeFileDialog.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Events = std::vector<std::string>;

constexpr int amd = Oskal::DisplayImpl::amdVendor;
// The monitor reports monitorEdid while the window holds heldEdid. Finding heldEdid after a
// command therefore shows that the command left the data alone.
const Bytes monitorEdid = TestBlocks::edid("QLN", 0x2701, "OFFICE", 1);
const Bytes heldEdid = TestBlocks::edid("QLN", 0x2701, "HELD");

enum class Command { save, load };

// The plan of the dialog in use now, for the watched COM calls, and the
// calls themselves as they were before the hooks.
FakeDialogPlan* watched = nullptr;
// These are set in each fixture constructor, and the watched functions always forward to them.
ComFunctions::CoTaskMemFreeFunction realFree = nullptr;
ComFunctions::CoUninitializeFunction realUninitialize = nullptr;
ComFunctions::CoInitializeExFunction realInitialize = nullptr;
// What COM's initialisation answers instead of itself; S_OK: itself.
HRESULT initializeFailure = S_OK;

void WINAPI watchedFree(void* memory)
{
    // Only the pointer the fake handed out as the path is logged, so other frees during the
    // command stay out of the events. Every pointer still reaches the real free.
    if (watched && memory && memory == watched->handedPath) {
        watched->events.push_back("path freed");
    }
    realFree(memory);
}

HRESULT WINAPI watchedInitialize(void* reserved, DWORD model)
{
    // Any failing HRESULT is returned without calling the real CoInitializeEx, so COM is not
    // initialised at all. S_OK passes every call through.
    return FAILED(initializeFailure) ? initializeFailure : realInitialize(reserved, model);
}

void WINAPI watchedUninitialize()
{
    // Logging happens only between SetUp and TearDown, so the window's construction and teardown
    // add nothing to the events.
    if (watched) {
        watched->events.push_back("CoUninitialize");
    }
    realUninitialize();
}

// The file commands over a test's own dialog, with the path's free and
// COM's uninitialisation logged beside the dialog's and item's releases.
class FileFailureTest : public MainWindowTest {
protected:
    // The hooks are in place from here on, so the real calls must be known
    // before anything runs that frees or uninitialises.
    FileFailureTest()
    {
        // The hooks are members, built before this body runs, so original() is available here.
        // realFree must be set before any hooked free arrives, because watchedFree always calls
        // it.
        realFree = freeHook.original();
        realUninitialize = uninitializeHook.original();
        realInitialize = initializeHook.original();
        // The failure code is a global that the COM-initialisation test changes, so each test
        // resets it.
        initializeFailure = S_OK;
    }

    void SetUp() override
    {
        addMonitor(amd, monitorEdid);
        open();
        holdData(heldEdid);
        // Watching starts only after the window is open and holding data, so the events record the
        // command alone.
        watched = &plan;
    }

    void TearDown() override
    {
        // This is cleared before the window is destroyed so that teardown adds nothing to the
        // plan.
        watched = nullptr;
        window.reset();
    }

    void run(Command command)
    {
        if (command == Command::save) {
            // The factory is replaced on every run, so the fake's kind matches the button pressed.
            window->createFileDialog = FakeFileDialog<IFileSaveDialog>::factory(plan);
            click(window->saveFileButton);
        } else {
            window->createFileDialog = FakeFileDialog<IFileOpenDialog>::factory(plan);
            click(window->loadFileButton);
        }
    }

    // The command's error box, shown while everything it made is still held.
    void expectFailure(Command command, const std::wstring& text)
    {
        const wchar_t* caption = command == Command::save ? L"Save file" : L"Load file";
        // The callback runs while the box is up and copies the events so far. heldAtBox starts as
        // "box not shown", so a box that never appears fails the comparison with an empty list.
        boxes.expect({window->hwnd, text, caption, MB_ICONERROR}, IDOK, [this] { heldAtBox = plan.events; });
    }

    FakeDialogPlan plan;
    Events heldAtBox{"box not shown"};
    const ScratchFolder scratch{"oskal-file-failure"};
    ComFunctionHook<ComFunctions::CoTaskMemFreeFunction> freeHook{ComFunctions::get().coTaskMemFree, &watchedFree};
    ComFunctionHook<ComFunctions::CoUninitializeFunction> uninitializeHook{ComFunctions::get().coUninitialize,
                                                                           &watchedUninitialize};
    ComFunctionHook<ComFunctions::CoInitializeExFunction> initializeHook{ComFunctions::get().coInitializeEx,
                                                                         &watchedInitialize};
};

// Releases run in reverse order of acquisition: the path is freed, then the item, then the dialog,
// and CoUninitialize comes last. A call that fails before the path is handed out has no "path
// freed" entry.
const Events dialogOnly{"dialog released", "CoUninitialize"};
const Events itemAndDialog{"item released", "dialog released", "CoUninitialize"};
const Events everything{"path freed", "item released", "dialog released", "CoUninitialize"};

struct FailureCase {
    std::string name;
    Command command;
    std::string failing;
    std::wstring text;
    Events cleanUp;
};

class CallFailureTest : public FileFailureTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CallFailureTest, ShowsTheCallInAnErrorBoxThenReleasesInOrder)
{
    const FailureCase& row = GetParam();
    plan.failing = row.failing;
    plan.path = (scratch / "held.bin").wstring();
    expectFailure(row.command, row.text);
    run(row.command);

    // An empty list means nothing was released before the error was shown.
    EXPECT_EQ(heldAtBox, Events{});
    EXPECT_EQ(plan.events, row.cleanUp);
    // alive counts fake COM objects that are still referenced, and 0 means all were released.
    EXPECT_EQ(plan.alive, 0);
    EXPECT_EQ(window->data->bytes, heldEdid);
    // No file is made, even where the path was handed out before the failure.
    EXPECT_FALSE(std::filesystem::exists(scratch / "held.bin"));
}

// failing names the fake's method to fail. An empty string fails none, so LoadMissingFile gets
// through the dialog and fails on reading the file. GetFileTypeIndex fails after the path was
// handed out, which is why that row expects everything.
INSTANTIATE_TEST_SUITE_P(
    Rows, CallFailureTest,
    testing::Values(
        FailureCase{"SaveCreate", Command::save, "CoCreateInstance", L"CoCreateInstance failed.", {"CoUninitialize"}},
        FailureCase{"SaveTitle", Command::save, "SetTitle", L"IFileSaveDialog::SetTitle failed.", dialogOnly},
        FailureCase{"SaveOkLabel", Command::save, "SetOkButtonLabel", L"IFileSaveDialog::SetOkButtonLabel failed.",
                    dialogOnly},
        FailureCase{"SaveExtension", Command::save, "SetDefaultExtension",
                    L"IFileSaveDialog::SetDefaultExtension failed.", dialogOnly},
        FailureCase{"SaveTypes", Command::save, "SetFileTypes", L"IFileSaveDialog::SetFileTypes failed.", dialogOnly},
        FailureCase{"SaveResult", Command::save, "GetResult", L"IFileSaveDialog::GetResult failed.", dialogOnly},
        FailureCase{"SavePath", Command::save, "GetDisplayName", L"IShellItem::GetDisplayName failed.", itemAndDialog},
        FailureCase{"SaveTypeIndex", Command::save, "GetFileTypeIndex", L"IFileSaveDialog::GetFileTypeIndex failed.",
                    everything},
        FailureCase{"LoadCreate", Command::load, "CoCreateInstance", L"CoCreateInstance failed.", {"CoUninitialize"}},
        FailureCase{"LoadTitle", Command::load, "SetTitle", L"IFileOpenDialog::SetTitle failed.", dialogOnly},
        FailureCase{"LoadOkLabel", Command::load, "SetOkButtonLabel", L"IFileOpenDialog::SetOkButtonLabel failed.",
                    dialogOnly},
        FailureCase{"LoadExtension", Command::load, "SetDefaultExtension",
                    L"IFileOpenDialog::SetDefaultExtension failed.", dialogOnly},
        FailureCase{"LoadTypes", Command::load, "SetFileTypes", L"IFileOpenDialog::SetFileTypes failed.", dialogOnly},
        FailureCase{"LoadResult", Command::load, "GetResult", L"IFileOpenDialog::GetResult failed.", dialogOnly},
        FailureCase{"LoadPath", Command::load, "GetDisplayName", L"IShellItem::GetDisplayName failed.", itemAndDialog},
        // The chosen file does not exist.
        FailureCase{"LoadMissingFile", Command::load, "", L"Failed to load file.", everything}),
    CaseName());

// A type index the dialog should never report, and a file that cannot be
// made, end the same way.
struct SaveFailureCase {
    std::string name;
    UINT typeIndex;
    std::wstring fileName;
};

class SaveFailureTest : public FileFailureTest, public testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, SaysFailedToSaveAndWritesNothing)
{
    // Indexes 0 and 4 lie outside the save dialog's three types, 1 to 3. FolderMissing names a
    // subfolder that does not exist.
    plan.typeIndex = GetParam().typeIndex;
    plan.path = (scratch / GetParam().fileName).wstring();
    expectFailure(Command::save, L"Failed to save file.");
    run(Command::save);

    EXPECT_EQ(heldAtBox, Events{});
    EXPECT_EQ(plan.events, everything);
    // The scratch folder stays empty, so no partial or temporary file is left.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveFailureTest,
                         testing::Values(SaveFailureCase{"TypeIndexZero", 0, L"held.bin"},
                                         SaveFailureCase{"TypeIndexFour", 4, L"held.bin"},
                                         SaveFailureCase{"FolderMissing", 1, L"missing\\held.bin"}),
                         CaseName());

// A file another program holds open, without letting it be replaced: the
// save fails, and the file stays as it was, with nothing left beside it.
// (Under Wine as root a read-only folder or file is written all the same.)
TEST_F(FileFailureTest, FailedSaveKeepsTheOldFile)
{
    const std::filesystem::path file = scratch / "old.bin";
    std::ofstream(file, std::ios::binary) << "old";
    // Sharing only FILE_SHARE_READ makes any other open for writing or deleting fail while held is
    // alive. CloseHandle runs when the test ends.
    const std::unique_ptr<void, decltype(&CloseHandle)> held(
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), &CloseHandle);
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    plan.path = file.wstring();
    expectFailure(Command::save, L"Failed to save file.");
    run(Command::save);

    EXPECT_EQ(TestFiles::readText(file), "old");
    // Exactly one entry, old.bin, means no temporary or new file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), std::filesystem::directory_iterator()),
              1);
}

TEST_F(FileFailureTest, EmptyFileIsRefusedAndChangesNothing)
{
    plan.path = (scratch / "empty.bin").wstring();
    // This creates a file of zero bytes.
    std::ofstream(std::filesystem::path(plan.path)).close();
    const std::wstring viewBefore = window->dataView.text();
    expectFailure(Command::load, L"File is empty.");
    run(Command::load);

    EXPECT_EQ(plan.events, everything);
    EXPECT_EQ(window->data->bytes, heldEdid);
    EXPECT_EQ(window->dataView.text(), viewBefore);
}

TEST_F(FileFailureTest, DismissedDialogEndsSilentlyAndReleasesEverything)
{
    for (const Command command : {Command::save, Command::load}) {
        // Show failing is what the command treats as a dismissal, so no box is expected.
        plan.failing = "Show";
        // The plan is reused, so its events are cleared so that each command is checked on its
        // own.
        plan.events.clear();
        run(command);
        EXPECT_EQ(plan.events, dialogOnly);
        EXPECT_EQ(plan.alive, 0);
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window->data->bytes, heldEdid);
}

// As on a thread whose COM is already of the other kind: nothing is made,
// and nothing is uninitialised that the command did not initialise.
TEST_F(FileFailureTest, ComInitialisationFailureEndsTheCommandWithoutUninitialising)
{
    // CoInitializeEx returns RPC_E_CHANGED_MODE when the thread's COM was already initialised with
    // the other concurrency model. Such a failure does not count as an initialisation to undo.
    initializeFailure = RPC_E_CHANGED_MODE;
    for (const Command command : {Command::save, Command::load}) {
        plan.events.clear();
        expectFailure(command, L"CoInitializeEx failed.");
        run(command);

        // No events means no dialog was created and CoUninitialize was never called.
        EXPECT_EQ(plan.events, Events{});
        EXPECT_EQ(plan.alive, 0);
    }
}

// The type picked decides the format, whatever the name ends in.
TEST_F(FileFailureTest, TypeIndexChoosesTheFormatNotTheName)
{
    // Each name ends in another format's extension. Index 2 writes the dump into a .bin file, and
    // index 3 writes the list into a .dat file.
    plan.path = (scratch / "dump.bin").wstring();
    plan.typeIndex = 2;
    run(Command::save);
    plan.path = (scratch / "list.dat").wstring();
    plan.typeIndex = 3;
    run(Command::save);

    DisplayData fromDump;
    ASSERT_TRUE(fromDump.loadFile((scratch / "dump.bin").wstring()));
    EXPECT_EQ(fromDump.bytes, heldEdid);
    EXPECT_EQ(TestFiles::readText(scratch / "dump.bin").rfind("EDID BYTES:\r\n", 0), 0u);
    // The list starts with the fixed EDID header, 00 FF FF FF FF FF FF 00.
    EXPECT_EQ(TestFiles::readText(scratch / "list.dat").rfind("00 FF FF FF FF FF FF 00 ", 0), 0u);
    // Eight lines of 16 pairs and CR LF.
    EXPECT_EQ(TestFiles::readText(scratch / "list.dat").size(), 8u * 49u);
    EXPECT_TRUE(boxes.shown.empty());
}

struct SettingsCase {
    std::string name;
    Command command;
    std::wstring title;
    std::vector<std::wstring> fileTypes;
};

class DialogSettingsTest : public FileFailureTest, public testing::WithParamInterface<SettingsCase> {};

// Set up as the user is to see it, owned by the window; COM ends with the
// command.
TEST_P(DialogSettingsTest, DialogIsSetUpAndComEndsWithTheCommand)
{
    // Failing Show ends the command right after set-up, leaving the plan's record of every
    // setting.
    plan.failing = "Show";
    run(GetParam().command);

    EXPECT_EQ(plan.title, GetParam().title);
    EXPECT_EQ(plan.okButtonLabel, GetParam().title);
    EXPECT_EQ(plan.defaultExtension, L"bin");
    EXPECT_EQ(plan.fileTypes, GetParam().fileTypes);
    EXPECT_EQ(plan.owner, window->hwnd);
    EXPECT_EQ(plan.events, dialogOnly);
}

// Save offers one type for each index, 1 to 3, while Load puts BIN and DAT together in its first
// entry and adds All Files.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogSettingsTest,
    testing::Values(
        SettingsCase{"Save", Command::save, L"Save", {L"BIN Files|*.bin", L"DAT Files|*.dat", L"TXT Files|*.txt"}},
        SettingsCase{
            "Load", Command::load, L"Load", {L"BIN/DAT Files|*.bin;*.dat", L"TXT Files|*.txt", L"All Files|*.*"}}),
    CaseName());

}
