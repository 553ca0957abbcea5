// The window's edit history: edits applied through applyEdit, Ctrl+Z and
// Ctrl+Y as the keyboard sends them, the title's mark, and the reads and
// loads that start the history again.

#include "app/MainLoop.h"
#include "data/edid/EdidDescriptorText.h"
#include "display/DisplayImpl.h"
#include "main_window/ProgramNames.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "ui/Window.h"
#include "ui/controls/Field.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr std::uint8_t edidAddress = Oskal::DisplayImpl::edidAddress;
constexpr wchar_t loadCaption[] = L"Load file";
constexpr std::uint8_t nameTag = 0xFC;

const Bytes office = TestBlocks::edid("OKL", 0x2402, "Office 24", 1);
const Bytes officeDisplayId = TestBlocks::displayId("OKL", 0x3201, "Office 24");
const std::wstring plainTitle = ProgramNames::windowTitle;
const std::wstring markedTitle = L"* " + ProgramNames::windowTitle;

// Ends the loop once the input before it is handled: the system hands out
// the quit message before input, a timer's message after it.
void CALLBACK quitLater(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer is killed on its first tick, so it posts one quit message and cannot end a later
    // run of the loop.
    KillTimer(nullptr, timer);
    PostQuitMessage(4242);
}

void typeWithControl(WORD key)
{
    // Ctrl goes down before the key and comes up after it, so the key arrives with Ctrl held, as a
    // user's Ctrl+Z or Ctrl+Y would.
    typeKeys({{VK_CONTROL, true}, {key, true}, {key, false}, {VK_CONTROL, false}});
}

// What the window shows of its data.
struct Shown {
    Bytes bytes;
    std::wstring view;
    std::wstring details;
    // The defaulted comparison checks all three fields, so two states are equal only if bytes,
    // view text and details text all match.
    bool operator==(const Shown&) const = default;
};

// Google Test calls this to print a Shown in a failure message; it prints only the view text, not
// the bytes or details.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << testing::PrintToString(shown.view);
}

// Fixture for every test here: its helpers open the window, type keys and read back what the
// window shows, so each test can compare states step by step.
class EditHistoryWindowTest : public MainWindowTest {
protected:
    // One monitor holding both blocks; the window open on it with its EDID
    // read.
    void openAndRead()
    {
        addMonitor(amd, office, officeDisplayId);
        open();
        click(window->readEdidButton);
        ASSERT_EQ(window->data->bytes, office);
    }

    // The window's data with the name changed, as the Edit dialog hands
    // them over.
    DisplayDataPtr renamed(const std::string& name) const
    {
        DisplayDataPtr edited = window->data;
        EdidDescriptorText::write(*edited, nameTag, name);
        return edited;
    }

    void focus(const UI::Control& control) const
    {
        SetFocus(control.handle());
        settle();
        ASSERT_EQ(GetFocus(), control.handle());
    }

    // Ctrl with the key, handled by the program's message loop.
    void pressWithControl(WORD key)
    {
        typeWithControl(key);
        runLoopOverInput();
    }

    void runLoopOverInput()
    {
        // The timer fires after 150 ms; runMessageLoop returns only once quitLater posts the quit
        // message, so the typed input has been handled when the caller checks the window.
        SetTimer(nullptr, 0, 150, quitLater);
        runMessageLoop(*window);
    }

    std::wstring title() const
    {
        // Titles longer than the 256-character buffer are cut short by GetWindowTextW.
        wchar_t text[256]{};
        GetWindowTextW(window->hwnd, text, 256);
        return text;
    }

    Shown shown() const
    {
        // With Details closed the details text counts as empty, so shown() works whether or not
        // the Details window was opened.
        return {window->data->bytes, window->dataView.text(), window->details ? window->details->text.text() : L""};
    }
};

TEST_F(EditHistoryWindowTest, UndoAndRedoOverThreeEditsShowEachStepInTheViewAndDetails)
{
    openAndRead();
    click(window->detailsButton);
    settle();
    ASSERT_TRUE(window->details);
    focus(window->dataView);

    // steps[0] is the state as read; after the loop, steps holds four states, one per edit after
    // it.
    std::vector<Shown> steps = {shown()};
    for (const std::string name : {"First", "Second", "Third"}) {
        window->applyEdit(renamed(name));
        steps.push_back(shown());
        // Each edit must change what is shown, or the undo checks below could not tell one step
        // from the next.
        ASSERT_NE(steps.back(), steps[steps.size() - 2]) << name;
    }
    // The condition tests the old value and then decrements it: with four steps, step goes 3, 2,
    // 1, 0 inside the test, so the body sees 2, 1, 0, one Ctrl+Z each.
    for (std::size_t step = steps.size() - 1; step-- > 0;) {
        pressWithControl('Z');
        EXPECT_EQ(shown(), steps[step]) << "undone to step " << step;
    }
    // A fourth Ctrl+Z with nothing left to undo must leave the state as read.
    pressWithControl('Z');
    EXPECT_EQ(shown(), steps.front()) << "nothing is left to undo";
    for (std::size_t step = 1; step < steps.size(); ++step) {
        pressWithControl('Y');
        EXPECT_EQ(shown(), steps[step]) << "redone to step " << step;
    }
    pressWithControl('Y');
    EXPECT_EQ(shown(), steps.back()) << "nothing is left to redo";
    // No message box came up during any of the presses.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditHistoryWindowTest, TheTitleIsMarkedWhileTheDataDifferFromThoseRead)
{
    openAndRead();
    focus(window->dataView);
    EXPECT_EQ(title(), plainTitle);
    window->applyEdit(renamed("Edited"));
    EXPECT_EQ(title(), markedTitle);
    pressWithControl('Z');
    EXPECT_EQ(title(), plainTitle);
    pressWithControl('Y');
    EXPECT_EQ(title(), markedTitle);
    // A second edit that gives the first one back: the data are those read
    // again, with two steps to undo.
    window->applyEdit(renamed("Office 24"));
    // Renaming back to the original name must give exactly the bytes read, which the title check
    // relies on.
    ASSERT_EQ(window->data->bytes, office);
    // The mark follows the data, not the place in the history: two steps can be undone, yet no
    // mark shows.
    EXPECT_EQ(title(), plainTitle);
    pressWithControl('Z');
    // Undoing the second edit brings back the "Edited" data, which differ from those read.
    EXPECT_EQ(title(), markedTitle);
}

// The keys work wherever the focus is in the window, and the focus stays.
enum class Focus { dataView, selector, button };

struct FocusCase {
    const char* name;
    Focus focus;
};

class EditKeysFocusTest : public EditHistoryWindowTest, public testing::WithParamInterface<FocusCase> {
protected:
    const UI::Control& focused() const
    {
        // Maps each case to the control that gets the focus before the keys are pressed.
        switch (GetParam().focus) {
        case Focus::dataView:
            return window->dataView;
        case Focus::selector:
            return window->displaySelector;
        case Focus::button:
            break;
        }
        // Focus::button breaks out of the switch and lands here, on the Read EDID button.
        return window->readEdidButton;
    }
};

TEST_P(EditKeysFocusTest, CtrlZUndoesAndCtrlYRedoes)
{
    openAndRead();
    const DisplayDataPtr edited = renamed("Edited");
    window->applyEdit(edited);
    focus(focused());

    pressWithControl('Z');
    EXPECT_EQ(window->data->bytes, office);
    // The keys must not move the focus away from the control that had it.
    EXPECT_EQ(GetFocus(), focused().handle());
    pressWithControl('Y');
    EXPECT_EQ(window->data->bytes, edited->bytes);
    EXPECT_EQ(GetFocus(), focused().handle());
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Focus, EditKeysFocusTest,
                         testing::Values(FocusCase{"DataView", Focus::dataView}, FocusCase{"Selector", Focus::selector},
                                         FocusCase{"Button", Focus::button}),
                         CaseName());

// A window of the main window's, with an edit field, run by the same loop
// as Details is.
class FieldWindow : public UI::Window {
public:
    // The main window is this window's owner; the window shows itself at once, with a caption and
    // system menu.
    explicit FieldWindow(UI::Window& ownerWindow)
        : Window(uniqueClassName(), L"Field", WS_CAPTION | WS_SYSMENU, 0, &ownerWindow)
        , field(*this)
    {
        setClientSize(320, 60);
        field.place(10, 10, 200, 90);
        ShowWindow(hwnd, SW_SHOW);
    }

    UI::Controls::Field field;
};

TEST_F(EditHistoryWindowTest, CtrlZInAnEditFieldOfAnotherWindowStaysWithTheField)
{
    openAndRead();
    const DisplayDataPtr edited = renamed("Edited");
    window->applyEdit(edited);
    FieldWindow other(*window);
    SetForegroundWindow(other.hwnd);
    other.field.box.focus();
    settle();
    ASSERT_EQ(GetFocus(), other.field.box.handle());

    // 'A' without Shift types a lower-case letter, which the assert below checks.
    typeKeys({{'A', true}, {'A', false}});
    runLoopOverInput();
    ASSERT_EQ(other.field.value(), L"a");
    // The main window's undo must not take this Ctrl+Z: the field undoes the typing, while the
    // main window's data and title mark stay as they were.
    pressWithControl('Z');
    EXPECT_EQ(other.field.value(), L"") << "the field undoes its own typing";
    EXPECT_EQ(window->data->bytes, edited->bytes);
    EXPECT_EQ(title(), markedTitle);
}

// The ways new data come into the window, each after two edits and an
// undo, so that there is something both to undo and to redo.
enum class WayIn { readEdid, readDisplayId, load };

struct WayInCase {
    const char* name;
    WayIn way;
    // The bytes the window must hold after the way in: for reads, what the monitor holds; for a
    // load, the block loaded.
    Bytes after;
};

class NewHistoryTest : public EditHistoryWindowTest, public testing::WithParamInterface<WayInCase> {};

TEST_P(NewHistoryTest, StartsANewHistoryWithNothingToUndoOrRedo)
{
    openAndRead();
    window->applyEdit(renamed("First"));
    window->applyEdit(renamed("Second"));
    focus(window->dataView);
    // After two edits and one undo, one edit is left to undo and one to redo; the title is marked.
    pressWithControl('Z');
    ASSERT_EQ(title(), markedTitle);

    switch (GetParam().way) {
    case WayIn::readEdid:
        click(window->readEdidButton);
        break;
    case WayIn::readDisplayId:
        click(window->readDisplayIdButton);
        break;
    case WayIn::load:
        // The load gets a new DisplayData built from the case's bytes, as the Load button would
        // hand it over.
        window->acceptLoadedData(DisplayDataPtr(std::make_unique<DisplayData>(GetParam().after)), loadCaption);
        break;
    }
    ASSERT_EQ(window->data->bytes, GetParam().after);
    EXPECT_EQ(title(), plainTitle);
    focus(window->dataView);
    // With a new history, both keys must leave the data as they came in.
    pressWithControl('Z');
    EXPECT_EQ(window->data->bytes, GetParam().after);
    pressWithControl('Y');
    EXPECT_EQ(window->data->bytes, GetParam().after);
    EXPECT_EQ(title(), plainTitle);
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, NewHistoryTest,
                         testing::Values(WayInCase{"ReadEdid", WayIn::readEdid, office},
                                         WayInCase{"ReadDisplayId", WayIn::readDisplayId, officeDisplayId},
                                         WayInCase{"Load", WayIn::load, TestBlocks::edid("OKL", 0x2402, "Desk 27")}),
                         CaseName());

TEST_F(EditHistoryWindowTest, ALoadTheUserDeclinesKeepsTheHistory)
{
    openAndRead();
    const DisplayDataPtr edited = renamed("Edited");
    window->applyEdit(edited);
    // The window is expected to ask about invalid data with this exact text and caption; the test
    // answers No.
    boxes.expect({window->hwnd, L"File does not contain a valid EDID or DisplayID. Load anyway?", loadCaption,
                  MB_YESNO | MB_ICONWARNING},
                 IDNO);
    // Twenty bytes of filler, which the window judges neither valid EDID nor valid DisplayID, as
    // the expected message shows.
    window->acceptLoadedData(DisplayDataPtr(std::make_unique<DisplayData>(Bytes(20, 0x5A))), loadCaption);
    // Declining leaves the edited data, their mark and their history; the undo below reaches the
    // data read.
    ASSERT_EQ(window->data->bytes, edited->bytes);
    EXPECT_EQ(title(), markedTitle);
    focus(window->dataView);
    pressWithControl('Z');
    EXPECT_EQ(window->data->bytes, office);
    EXPECT_EQ(title(), plainTitle);
}

// The data as loaded are those the load leaves: a repair the user accepts
// is part of them, not an edit to undo.
struct RepairCase {
    const char* name;
    // The answer the test gives to the checksum box: IDYES or IDNO.
    int answer;
    // Whether the window should end with the repaired block (office) or keep the damaged bytes.
    bool repaired;
};

class LoadRepairTest : public EditHistoryWindowTest, public testing::WithParamInterface<RepairCase> {};

TEST_P(LoadRepairTest, TheLoadedDataAsTheRepairsLeaveThemAreTheNewStart)
{
    openAndRead();
    window->applyEdit(renamed("Edited"));
    Bytes damaged = office;
    // Changing one byte is enough to make the window ask about the checksum, as the expected box
    // shows.
    ++damaged[255];
    boxes.expect({window->hwnd, L"EDID checksum is invalid. Fix?", loadCaption, MB_YESNO | MB_ICONWARNING},
                 GetParam().answer);
    window->acceptLoadedData(DisplayDataPtr(std::make_unique<DisplayData>(damaged)), loadCaption);
    // An accepted repair must give back the bytes read; a declined one keeps the damaged bytes
    // unchanged.
    const Bytes expected = GetParam().repaired ? office : damaged;
    ASSERT_EQ(window->data->bytes, expected);
    // Either way the data just loaded are the new start, so the title carries no mark.
    EXPECT_EQ(title(), plainTitle);
    focus(window->dataView);
    pressWithControl('Z');
    // There is nothing before the load to undo to, repair or not.
    EXPECT_EQ(window->data->bytes, expected);
    EXPECT_EQ(title(), plainTitle);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadRepairTest,
                         testing::Values(RepairCase{"Accepted", IDYES, true}, RepairCase{"Declined", IDNO, false}),
                         CaseName());

TEST_F(EditHistoryWindowTest, WriteEdidAfterAnEditWritesTheEditedBlockAndVerifiesIt)
{
    // A monitor with EDID only; the returned handle lets the test read its EEPROM after the write.
    const auto monitor = addMonitor(amd, office);
    open();
    const ScratchFolder scratch{"oskal-edit-write"};
    // The window's backupFolder is set to a Backups folder inside this test's scratch folder.
    window->backupFolder = (scratch / "Backups").wstring();
    click(window->readEdidButton);
    ASSERT_EQ(window->data->bytes, office);
    const DisplayDataPtr edited = renamed("Edited");
    window->applyEdit(edited);

    // Two boxes are expected in this order: the confirmation, answered Yes, then the success
    // notice.
    boxes.expect({window->hwnd, L"Are you sure you want to write the data to the display?", L"Write EDID", MB_YESNO},
                 IDYES);
    boxes.expect({window->hwnd, L"Data written successfully.", L"Write EDID", MB_OK}, IDOK);
    click(window->writeEdidButton);

    // Reads back from the EEPROM at the EDID address as many bytes as the block read, which must
    // now be the edited ones.
    EXPECT_EQ(monitor->eeprom(edidAddress).contents(static_cast<int>(office.size())), edited->bytes);
    // The selected display's own copy of its EDID now holds the written data too.
    EXPECT_EQ(window->selectedDisplay->edid->bytes, edited->bytes);
    // Written, the data are still not those read: a read now starts anew.
    EXPECT_EQ(title(), markedTitle);
}

}
