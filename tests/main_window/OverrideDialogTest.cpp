// Override... over the real registry of the Wine prefix: the monitor device
// keys are made by the test as Windows makes them, with the system's copy
// of the monitor's EDID. The administrator check and the display driver's
// restart are the test's, as Wine answers neither as Windows does.

#include "main_window/OverrideDialog.h"
#include "display/DisplayImpl.h"
#include "display/system_drivers/RegistryMonitorKeys.h"
#include "main_window/support/CbtHook.h"
#include "main_window/support/FileDialogScript.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "ui/CountdownQuestion.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Values = std::map<std::wstring, Bytes>;
// The vendor under which the fixture's constructor adds its one monitor.
constexpr int amd = Oskal::DisplayImpl::amdVendor;
// The caption every message box from the dialog is expected to carry; each boxes.expect call
// checks it.
constexpr wchar_t caption[] = L"Override";

// Four EDIDs share the manufacturer OVR and product 0x0042 and differ only in name. With the
// trailing 1, each one is 256 bytes, which is two 128-byte blocks, as the install message's "2
// block(s)" and "256 bytes" show. The monitor's key holds original, the window holds desired,
// another tool's override is earlier, and the second device key holds second.
const Bytes original = TestBlocks::edid("OVR", 0x0042, "Original", 1);
const Bytes desired = TestBlocks::edid("OVR", 0x0042, "Written", 1);
const Bytes earlier = TestBlocks::edid("OVR", 0x0042, "Earlier", 1);
const Bytes second = TestBlocks::edid("OVR", 0x0042, "Second", 1);

// Each test deletes this whole product tree before and after it runs, so no key is carried from
// one test into the next.
const std::wstring productKey = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\OVR0042";
// The dialog has to pick this instance, because its EDID value is the one the monitor returns.
const std::wstring firstInstance = L"5&2b3c4d&0&UID256";
const std::wstring secondInstance = L"5&2b3c4d&0&UID512";

// The exact text of the error box that each changing button shows when hasAdministratorRights
// returns false.
const std::wstring needsAdministrator =
    L"Overrides need Oskal started as administrator: close it, then right-click oskal.exe and choose Run as "
    L"administrator. Nothing was changed.";

// Device Parameters holds both the EDID value the dialog matches against and the OskalOverride
// marker that marked() reads.
std::wstring parametersKey(const std::wstring& instance)
{
    return productKey + L"\\" + instance + L"\\Device Parameters";
}

// The path is relative to HKLM, as the Reg* calls here need; overridePath adds the prefix that the
// dialog shows.
std::wstring overrideKey(const std::wstring& instance)
{
    return parametersKey(instance) + L"\\EDID_OVERRIDE";
}

std::wstring overridePath(const std::wstring& instance)
{
    return L"HKLM\\" + overrideKey(instance);
}

// Splits the bytes into 128-byte values named "0", "1" and so on, which is how EDID_OVERRIDE is
// compared. For 256 bytes, "0" holds bytes 0–127 and "1" holds bytes 128–255. A trailing part
// shorter than 128 bytes is dropped.
Values blocksOf(const Bytes& bytes)
{
    Values blocks;
    for (std::size_t i = 0; i < bytes.size() / 128; ++i) {
        blocks[std::to_wstring(i)] = Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(i * 128),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(i * 128 + 128));
    }
    return blocks;
}

void setBinary(const std::wstring& key, const std::wstring& name, const Bytes& bytes)
{
    // RegSetKeyValueW creates any missing subkeys on the path. An ASSERT failure here returns only
    // from setBinary, and the calling test goes on.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), REG_BINARY, bytes.data(),
                              static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
}

// The override's values as the registry holds them; none when the key is missing.
Values overrideValues(const std::wstring& instance)
{
    Values found;
    HKEY handle = nullptr;
    // A missing key gives an empty map, so tests can compare against Values() or a captured empty
    // state.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, overrideKey(instance).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return found;
    }
    // The loop stops at the first error from RegEnumValueW, which includes ERROR_NO_MORE_ITEMS
    // after the last value.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        // nameLength and size are in/out parameters, so both are reset on every pass before the
        // next call.
        DWORD nameLength = 256;
        // A 1024-byte buffer takes one 128-byte block easily. A value larger than that fails the
        // call and ends the enumeration early.
        Bytes data(1024);
        auto size = static_cast<DWORD>(data.size());
        if (RegEnumValueW(handle, index, name, &nameLength, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS) {
            break;
        }
        // The buffer is cut to the size actually read, so the map compares equal to blocksOf's
        // exact 128-byte values.
        data.resize(size);
        found[name] = data;
    }
    RegCloseKey(handle);
    return found;
}

// Only the existence of the DWORD OskalOverride is checked; its value is never looked at.
bool marked(const std::wstring& instance)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_LOCAL_MACHINE, parametersKey(instance).c_str(), L"OskalOverride", RRF_RT_REG_DWORD,
                        nullptr, &value, &size)
        == ERROR_SUCCESS;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring textOf(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// Plays the user's part in the program's own dialogs of one window class
// (the questions unless told another), as MessageBoxScript does in the
// message boxes: each one that comes up is answered with the next verb,
// pressed by its button; Esc is pressed for escape, and nothing is done for
// wait, so that a countdown runs out. The first text of each is recorded:
// a question's message, the Override dialog's state.
class QuestionScript {
public:
    // These two sentinels are compared before any button text. Neither one is pressed as a button.
    static constexpr wchar_t escape[] = L"<Esc>";
    static constexpr wchar_t wait[] = L"<wait>";

    // Sets the single static active pointer, so only one script can answer at a time. A later
    // script replaces an earlier one.
    explicit QuestionScript(std::wstring dialogClass = L"OskalQuestion")
        : windowClass(std::move(dialogClass))
        , hook(onCbt)
    {
        active = this;
    }
    QuestionScript(const QuestionScript&) = delete;
    QuestionScript& operator=(const QuestionScript&) = delete;
    // Any answer still queued means a question that was expected never came up, and that fails the
    // test.
    ~QuestionScript()
    {
        active = nullptr;
        EXPECT_TRUE(answers.empty()) << "a question was not asked";
    }

    void answer(const std::wstring& verb)
    {
        answers.push_back(verb);
    }

    std::vector<std::wstring> asked;

private:
    // Runs on HCBT_ACTIVATE for every window. Only windows of the chosen class are played, and
    // each only once, because seen stops a dialog that is activated again from eating a second
    // answer. The hook always chains to CallNextHookEx.
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (active && code == HCBT_ACTIVATE && !active->seen.contains(window)
            && classOf(window) == active->windowClass) {
            active->seen.insert(window);
            active->play(window);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void play(HWND question)
    {
        // Records the text of the first Static child. For an OskalOverride window this is the
        // state text, and a window without one records an empty string.
        HWND message = FindWindowExW(question, nullptr, L"Static", nullptr);
        asked.push_back(message ? textOf(message) : L"");
        // A question arriving with no answer queued is recorded, fails the test, and is answered
        // with Esc.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question";
            // The answers are posted, not sent, so the dialog handles them from its own loop after
            // activation has finished.
            PostMessageW(question, WM_KEYDOWN, VK_ESCAPE, 1);
            return;
        }
        const std::wstring verb = answers.front();
        answers.pop_front();
        if (verb == escape) {
            PostMessageW(question, WM_KEYDOWN, VK_ESCAPE, 1);
            return;
        }
        if (verb == wait) {
            return;
        }
        // Walks the Button children in order and clicks the first one whose text equals the verb
        // exactly; for example, "Keep installed" does not match "Keep".
        for (HWND button = nullptr; (button = FindWindowExW(question, button, L"Button", nullptr)) != nullptr;) {
            if (textOf(button) == verb) {
                PostMessageW(question, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                return;
            }
        }
        ADD_FAILURE() << "no button for the answer";
        PostMessageW(question, WM_KEYDOWN, VK_ESCAPE, 1);
    }

    // The hook procedure is static, and it reaches the current script through this pointer.
    static inline QuestionScript* active = nullptr;
    std::wstring windowClass;
    CbtHook hook;
    std::deque<std::wstring> answers;
    std::set<HWND> seen;
};

class OverrideDialogTest : public MainWindowTest {
protected:
    OverrideDialogTest()
    {
        // The tree is deleted first, in case an earlier run left keys behind. Then the first
        // instance gets the same EDID that the added monitor returns, which is what lets the
        // dialog match the display to its device key.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, productKey.c_str());
        setBinary(parametersKey(firstInstance), L"EDID", original);
        addMonitor(amd, original);
    }
    ~OverrideDialogTest() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, productKey.c_str());
    }

    // The window over the monitor, holding desired, with the rights given.
    void openWith(bool rights = true)
    {
        // The monitor keys, the rights check, the driver restart and the backup folder are all set
        // on the window after open(), before any dialog is built from it.
        open();
        window->setMonitorKeys(std::make_shared<RegistryMonitorKeys>());
        window->hasAdministratorRights = [rights] { return rights; };
        // The lambda reads driverStatus at each call, so a test may change it after openWith, as
        // OverrideDriverTest does.
        window->restartDisplayDriver = [this] {
            ++driverRestarts;
            return driverStatus;
        };
        window->countdownTick = 1;
        window->backupFolder = backups.path().wstring();
        // desired becomes the data that Install and Try write.
        holdData(desired);
    }

    // The dialog laid out and shown as its run shows it, without its loop:
    // its buttons are clicked as the user clicks them, and their handlers
    // run before click returns.
    std::unique_ptr<OverrideDialog> openDialog()
    {
        // The dialog is themed and shown without activation and without its own loop, so click()
        // drives it directly.
        auto dialog = std::make_unique<OverrideDialog>(*window);
        dialog->applyTheme();
        ShowWindow(dialog->hwnd, SW_SHOWNOACTIVATE);
        settle();
        return dialog;
    }

    std::wstring backupsLine() const
    {
        // Every box after a removal or put-back begins with this line; it names the overrides
        // folder inside the scratch backups.
        return L"The override that was there is saved in " + (backups.path() / "overrides").wstring();
    }

    ScratchFolder backups{"oskal-override-dialog"};
    // Counts the calls to restartDisplayDriver. Each one returns driverStatus, which defaults to
    // success.
    int driverRestarts = 0;
    DWORD driverStatus = ERROR_SUCCESS;
};

TEST_F(OverrideDialogTest, InstallShowExportAndRemoveWithExactValues)
{
    openWith();
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    EXPECT_EQ(dialog.state.text(), L"Device key: HKLM\\" + productKey + L"\\" + firstInstance + L"\nOverride: none.");
    EXPECT_FALSE(dialog.removeButton.isEnabled());
    EXPECT_FALSE(dialog.exportButton.isEnabled());

    // The box is expected before the click, because click() returns only after its handler has
    // shown and closed the box.
    boxes.expect({dialog.hwnd,
                  L"Override installed: 2 block(s) in " + overridePath(firstInstance)
                      + L".\nIt takes effect when the graphics driver restarts (Win+Ctrl+Shift+B), or at the next "
                        L"sign-in or reboot.",
                  caption, MB_ICONINFORMATION},
                 IDOK);
    click(dialog.installButton);
    // desired is 256 bytes, so the override must hold exactly values "0" and "1" and nothing else.
    EXPECT_EQ(overrideValues(firstInstance), blocksOf(desired));
    EXPECT_TRUE(marked(firstInstance));
    EXPECT_EQ(dialog.state.text(),
              L"Device key: HKLM\\" + productKey + L"\\" + firstInstance
                  + L"\nOverride: Written, 256 bytes, product OVR0042, in " + overridePath(firstInstance)
                  + L".\nInstalled by Oskal.");
    EXPECT_TRUE(dialog.removeButton.isEnabled());
    // Install only writes the registry; a driver restart comes from Try alone.
    EXPECT_EQ(driverRestarts, 0) << "only Try asks the driver";

    const std::filesystem::path inf = backups.path() / "OVR0042.inf";
    FileDialogScript dialogs;
    dialogs.choose(inf.wstring(), 1);
    boxes.expect({dialog.hwnd,
                  L"Wrote " + inf.wstring() + L": a monitor INF for MONITOR\\OVR0042 with 2 EDID_OVERRIDE block(s).\n"
                      + L"Install it in an administrator's command prompt with: pnputil /add-driver " + inf.wstring()
                      + L" /install (unsigned, it may be refused: its first lines say how to sign it).",
                  caption, MB_ICONINFORMATION},
                 IDOK);
    click(dialog.exportButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, L"Export INF");
    std::ifstream exported(inf);
    std::string firstLine;
    std::getline(exported, firstLine);
    // rfind with position 0 returns 0 only when the first line starts with the prefix.
    EXPECT_EQ(firstLine.rfind("; EDID override for the monitor OVR0042", 0), 0u) << firstLine;

    // Remove's box starts with the backups line; its middle is then searched for the removal
    // sentence.
    boxes.expectBeginning({dialog.hwnd, backupsLine(), caption, MB_ICONINFORMATION}, IDOK);
    click(dialog.removeButton);
    EXPECT_TRUE(overrideValues(firstInstance).empty());
    EXPECT_FALSE(marked(firstInstance));
    EXPECT_NE(boxes.shown.back().text.find(L"\nOverride removed from " + overridePath(firstInstance) + L".\n"),
              std::wstring::npos);
    EXPECT_TRUE(dialog.state.text().ends_with(L"\nOverride: none."));
}

struct TryCase {
    std::string name;
    // The answer to "Keep this EDID?".
    std::wstring answer;
    // Another tool's override was there before.
    bool earlierThere;
    // Whether the tried override should still be installed once the question is answered.
    bool kept;
};

class OverrideTryTest : public OverrideDialogTest, public testing::WithParamInterface<TryCase> {};

TEST_P(OverrideTryTest, KeepLeavesTheOverrideAndEveryOtherAnswerPutsBackWhatWasThere)
{
    const TryCase& c = GetParam();
    if (c.earlierThere) {
        // Only block 0 of earlier is written, so the other tool's override has one value.
        setBinary(overrideKey(firstInstance), L"0", blocksOf(earlier).at(L"0"));
    }
    // Captured before the dialog opens. It is empty when there was no earlier override, and that
    // emptiness is what a revert must bring back.
    const Values before = overrideValues(firstInstance);
    openWith();
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    QuestionScript questions;
    questions.answer(c.answer);
    int restartsWhileReported = 0;
    if (!c.kept) {
        // The callback runs while this box waits for its answer. It records how many restarts had
        // already happened, which proves the put-back restart comes before the report.
        boxes.expectBeginning({dialog.hwnd, backupsLine(), caption, MB_ICONINFORMATION}, IDOK,
                              [&] { restartsWhileReported = driverRestarts; });
    }
    click(dialog.tryButton);

    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0],
              L"Keep this EDID?\nWithout an answer, the display goes back to its earlier EDID in 15 seconds.");
    EXPECT_EQ(overrideValues(firstInstance), c.kept ? blocksOf(desired) : before);
    EXPECT_EQ(marked(firstInstance), c.kept) << "a put-back override stays the other tool's";
    // Kept: one restart, for the tried EDID. Reverted: a second restart, for the EDID put back.
    EXPECT_EQ(driverRestarts, c.kept ? 1 : 2) << "the driver takes the tried EDID, then the one put back";
    if (!c.kept) {
        EXPECT_EQ(restartsWhileReported, 2) << "the driver takes the EDID put back before a box waits for an answer";
        const std::wstring putBack = c.earlierThere
            ? L"\nThe override that was there before is back in " + overridePath(firstInstance) + L"."
            : L"\nOverride removed from " + overridePath(firstInstance) + L".\n";
        EXPECT_NE(boxes.shown.back().text.find(putBack), std::wstring::npos) << boxes.shown.back().text.size();
    }
}

// Esc and an expired countdown both count as not kept, just like Revert.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverrideTryTest,
    testing::Values(TryCase{"Keep", L"Keep", false, true}, TryCase{"Revert", L"Revert", false, false},
                    TryCase{"Esc", QuestionScript::escape, false, false},
                    TryCase{"CountdownRunsOut", QuestionScript::wait, false, false},
                    TryCase{"RevertToAnotherToolsOverride", L"Revert", true, false},
                    TryCase{"CountdownRunsOutToAnotherToolsOverride", QuestionScript::wait, true, false}),
    CaseName());

struct DriverCase {
    std::string name;
    std::wstring answer;
    bool kept;
};

class OverrideDriverTest : public OverrideDialogTest, public testing::WithParamInterface<DriverCase> {};

TEST_P(OverrideDriverTest, WhenTheDriverCannotBeAskedNoCountdownRunsAndTheUserChooses)
{
    openWith();
    // Set after openWith, so the restart lambda returns ERROR_ACCESS_DENIED. Its code 5 appears in
    // the question.
    driverStatus = ERROR_ACCESS_DENIED;
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    QuestionScript questions;
    questions.answer(GetParam().answer);
    if (!GetParam().kept) {
        boxes.expectBeginning({dialog.hwnd, backupsLine(), caption, MB_ICONINFORMATION}, IDOK);
    }
    click(dialog.tryButton);

    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0],
              L"Windows could not be asked to restart the display driver (error 5). The override takes effect when "
              L"the monitor is reconnected or Windows restarts.\nKeep it installed?");
    // There was no earlier override here, so anything but Keep installed leaves the override key
    // empty.
    EXPECT_EQ(overrideValues(firstInstance), GetParam().kept ? blocksOf(desired) : Values());
    // A single restart call, the one that failed. A removal asks for no second one.
    EXPECT_EQ(driverRestarts, 1) << "nothing to ask the driver to undo";
}

INSTANTIATE_TEST_SUITE_P(Answers, OverrideDriverTest,
                         testing::Values(DriverCase{"KeepInstalled", L"Keep installed", true},
                                         DriverCase{"Remove", L"Remove", false},
                                         DriverCase{"Esc", QuestionScript::escape, false}),
                         CaseName());

TEST_F(OverrideDialogTest, WithoutAdministratorRightsNothingChanges)
{
    setBinary(overrideKey(firstInstance), L"0", blocksOf(earlier).at(L"0"));
    openWith(false);
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    // Each of the three changing buttons gets its own error box, queued just before its click.
    for (const UI::Controls::Button* button : {&dialog.installButton, &dialog.removeButton, &dialog.tryButton}) {
        boxes.expect({dialog.hwnd, needsAdministrator, caption, MB_ICONERROR}, IDOK);
        click(*button);
    }
    // The earlier block is still there unchanged. Neither restarts nor a backup folder show that
    // anything was attempted.
    EXPECT_EQ(overrideValues(firstInstance), (Values{{L"0", blocksOf(earlier).at(L"0")}}));
    EXPECT_EQ(driverRestarts, 0);
    EXPECT_FALSE(std::filesystem::exists(backups.path() / "overrides"));
}

TEST_F(OverrideDialogTest, ASecondInstanceOfTheSameProductIsLeftAlone)
{
    // The second instance has its own EDID and an override from another tool. It must keep both,
    // because its EDID is not the monitor's.
    setBinary(parametersKey(secondInstance), L"EDID", second);
    setBinary(overrideKey(secondInstance), L"0", blocksOf(earlier).at(L"0"));
    openWith();
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    EXPECT_EQ(dialog.state.text(),
              L"Device key: HKLM\\" + productKey + L"\\" + firstInstance
                  + L"\nWindows has 2 device keys for the monitor OVR0042; this display's is "
                    L"the one holding the EDID read from it.\nOverride: none.");
    boxes.expectBeginning(
        {dialog.hwnd, L"Override installed: 2 block(s) in " + overridePath(firstInstance), caption, MB_ICONINFORMATION},
        IDOK);
    click(dialog.installButton);
    EXPECT_EQ(overrideValues(firstInstance), blocksOf(desired));
    EXPECT_EQ(overrideValues(secondInstance), (Values{{L"0", blocksOf(earlier).at(L"0")}}));
    EXPECT_FALSE(marked(secondInstance));
}

TEST_F(OverrideDialogTest, AnotherProductsDataAreAskedAboutAndADisplayIdRefused)
{
    openWith();
    // The held data switch to another product, which makes Install ask before writing.
    holdData(TestBlocks::edid("NEW", 0x4321, "Written", 1));
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    QuestionScript questions;
    // Cancel declines, so the following DisplayID step starts with the override key still empty.
    questions.answer(L"Cancel");
    click(dialog.installButton);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0],
              L"Product ID does not match display: the file is for NEW4321, the display is "
              L"OVR0042.\nInstall the override anyway?");

    // A DisplayID with the matching product is refused outright, with no question asked.
    holdData(TestBlocks::displayId("OVR", 0x0042, "Written"));
    boxes.expect({dialog.hwnd, L"The data holds a DisplayID; an EDID override takes only an EDID. Nothing was changed.",
                  caption, MB_ICONERROR},
                 IDOK);
    click(dialog.installButton);
    EXPECT_TRUE(overrideValues(firstInstance).empty());
}

TEST_F(OverrideDialogTest, TheOverrideButtonOpensTheDialogForTheSelectedDisplayAndEscClosesIt)
{
    openWith();
    EXPECT_TRUE(window->overrideButton.isEnabled());
    // Scripting the OskalOverride class records the dialog's first Static text, its state, and
    // closes the dialog with Esc.
    QuestionScript questions(L"OskalOverride");
    questions.answer(QuestionScript::escape);
    click(window->overrideButton);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], L"Device key: HKLM\\" + productKey + L"\\" + firstInstance + L"\nOverride: none.");
}

// The dialog opens with the focus on Close, so that a key pressed before
// reading changes no override.
TEST_F(OverrideDialogTest, TheFocusStartsOnClose)
{
    // Derives from OverrideDialog only to make the protected firstFocus public. It reuses the base
    // constructors and is never shown.
    struct Probe : OverrideDialog {
        using OverrideDialog::firstFocus;
        using OverrideDialog::OverrideDialog;
    };
    openWith();
    const Probe dialog(*window);
    EXPECT_EQ(dialog.firstFocus(), &dialog.closeButton);
}

struct OverrideShot {
    int dpi;
    bool dark;
};

class OverrideScreenshot : public OverrideDialogTest, public testing::WithParamInterface<OverrideShot> {
protected:
    // A dialog shown as it runs, repainted and saved as
    // screenshots/<name>-<dpi>dpi-<variant>.png for a person to judge.
    static void saveShot(const UI::Dialog& dialog, const std::wstring& name)
    {
        ShowWindow(dialog.hwnd, SW_SHOWNOACTIVATE);
        RedrawWindow(dialog.hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        settle(100);
        // The canvas starts out magenta, so any pixel the capture does not cover stands out in the
        // saved image.
        DibCanvas canvas(dialog.clientWidth, dialog.clientHeight, RGB(255, 0, 255));
        DibCanvas::captureClient(dialog.hwnd, canvas);
        // The pixel at (1, 1) must be the theme's window colour, which shows the background was
        // painted and the capture did not leave magenta there.
        EXPECT_EQ(canvas.pixel(1, 1), dialog.theme.windowColor);
        // The file name joins the shot name, the DPI and the theme, for example
        // override-192dpi-dark.png.
        EXPECT_TRUE(canvas.savePng(screenshotFolder() + L"\\" + name + L"-" + std::to_wstring(GetParam().dpi)
                                   + (GetParam().dark ? L"dpi-dark.png" : L"dpi-light.png")));
    }
};

// The dialog over another tool's override, with a second key of the
// product, and the countdown question.
TEST_P(OverrideScreenshot, TheDialogAndTheCountdown)
{
    // A second key for the product and another tool's override give the state text its longest
    // form for the layout checks.
    setBinary(parametersKey(secondInstance), L"EDID", second);
    setBinary(overrideKey(firstInstance), L"0", blocksOf(earlier).at(L"0"));
    system.setDpi(GetParam().dpi);
    system.setDarkApps(GetParam().dark);
    openWith();
    const std::unique_ptr<OverrideDialog> opened = openDialog();
    OverrideDialog& dialog = *opened;
    // The state text must end above the row of buttons, and Try must end before Close begins, at
    // every DPI.
    EXPECT_LE(dialog.state.bottom(), dialog.installButton.y()) << "the state stays above the buttons";
    EXPECT_LE(dialog.tryButton.right(), dialog.closeButton.x());
    saveShot(dialog, L"override");

    // The question is built straight from the dialog with the keep text and the Keep and Revert
    // buttons, so it can be captured without running Try.
    UI::CountdownQuestion question(dialog, caption, OverrideDialog::keepQuestion, {L"Keep", L"Revert"}, 1, 15, 60000);
    question.applyTheme();
    saveShot(question, L"keep-this-edid");
}

// Each case is named from its parameters, for example Dpi96Light or Dpi192Dark.
INSTANTIATE_TEST_SUITE_P(Variants, OverrideScreenshot,
                         testing::Values(OverrideShot{96, false}, OverrideShot{96, true}, OverrideShot{192, false},
                                         OverrideShot{192, true}),
                         [](const testing::TestParamInfo<OverrideShot>& test) {
                             return "Dpi" + std::to_string(test.param.dpi) + (test.param.dark ? "Dark" : "Light");
                         });

} // namespace
