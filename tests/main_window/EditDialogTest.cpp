/*
 * Tests the Edit EDID dialog against the command line: each change made through its controls must
 * give the bytes oskal-cli edit writes for the same options on the same test file. The fixture
 * puts a test file on a simulated monitor and into the main window. runDialog builds the dialog
 * over that data, with a callback that hands each edit to the window. DialogScript runs the steps
 * inside the dialog's run, so controls get the messages a user's typing and clicks send. cliEdit
 * runs the command line into a scratch folder and reads the result back. Questions are queued on
 * boxes, each with its answer, before the click that raises them.
 */
#include "main_window/EditDialog.h"
#include "cli/CliProcess.h"
#include "controls/support/DialogScript.h"
#include "core/DataTestSupport.h"
#include "display/DisplayImpl.h"
#include "main_window/support/CbtHook.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using DataTestSupport::blob;
using DataTestSupport::Bytes;
using Box = MessageBoxScript::Box;

constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr wchar_t title[] = L"Edit EDID";
// Every question the dialog asks carries the warning icon with Yes and No.
constexpr UINT question = MB_ICONWARNING | MB_YESNO;

// Base block: 1920x1080@60 detailed, range limits 56-76 Hz, 30-83 kHz and
// 170 MHz, name OSKAL TEST, serial text OSK0001, no unused descriptor; a
// CTA-861 block with audio and the same 1920x1080@60 timing.
const std::string withCta = "edid-1ext-cta-timing.bin";

using Step = std::function<void(EditDialog&)>;

// What a user types: the box's change handler runs, as for keys.
void type(const UI::Controls::TextBox& box, const std::wstring& text)
{
    SetWindowTextW(box.handle(), text.c_str());
}

void typeMode(EditDialog& dialog, const std::wstring& width, const std::wstring& height, const std::wstring& refresh,
              int blanking)
{
    // CB_SETCURSEL sends no selection notification. The blanking is set before the figures are
    // typed.
    SendMessageW(dialog.timing.handle(), CB_SETCURSEL, static_cast<WPARAM>(blanking), 0);
    type(dialog.modeWidth, width);
    type(dialog.modeHeight, height);
    type(dialog.modeRefresh, refresh);
}

// Rows of the dialog's blanking list, matching the cvt, rb and rb2 the command line takes in the
// cases below.
enum Blanking { cvt, rb, rb2 };

// A click as the user makes it, for the steps of the tables.
void click(const UI::Control& button)
{
    // BM_CLICK runs the button's command as a real click would.
    SendMessageW(button.handle(), BM_CLICK, 0, 0);
}

class EditDialogTest : public MainWindowTest {
protected:
    void openOn(const Bytes& bytes)
    {
        addMonitor(amd, bytes);
        open();
        // The data is held and shown as well, so the dialog starts from exactly these bytes and
        // not from a read.
        holdData(bytes);
        window->showData();
    }

    // The dialog as Edit... makes it, over the window's data, taking the
    // steps in its own loop; how it ended.
    int runDialog(const std::vector<Step>& steps)
    {
        // Each edit the dialog accepts, by OK or by Apply, reaches the window through applyEdit as
        // a new DisplayData.
        EditDialog dialog(*window, *window->data, [this](const DisplayData& edited) {
            window->applyEdit(DisplayDataPtr(std::make_unique<DisplayData>(edited)));
        });
        std::vector<std::function<void()>> script;
        for (const Step& step : steps) {
            // The dialog is captured by reference, which holds because the script only runs inside
            // dialog.run below.
            script.push_back([&dialog, step] { step(dialog); });
        }
        const DialogScript scripted(dialog, script);
        return dialog.run();
    }

    // The bytes oskal-cli edit writes for the blob with the options given.
    Bytes cliEdit(const std::string& name, const std::vector<std::wstring>& edits)
    {
        const auto out = scratch / "edited.bin";
        // The command line reads the test file from the data folder, writes to the scratch folder
        // and takes the case's options after these words.
        std::vector<std::wstring> words{L"edit", (DataTestSupport::dataDir() / name).wstring(), L"-o", out.wstring()};
        words.insert(words.end(), edits.begin(), edits.end());
        const CliProcess cli = CliProcess::run(words);
        // If the command line fails, its error output is printed.
        EXPECT_EQ(cli.exitCode, 0) << cli.err;
        return TestFiles::readBytes(out);
    }

    // The dialog's question; expected once the dialog is there to own it.
    void expectQuestion(const EditDialog& dialog, const std::wstring& text, int answer)
    {
        boxes.expect({dialog.hwnd, text, title, question}, answer);
    }

    // Holds edited.bin for cliEdit.
    const ScratchFolder scratch{"oskal-edit"};
};

constexpr wchar_t ctaQuestion[] =
    L"Extension block 1 is a CTA-861 block: its audio, HDMI modes and HDR go with it.\n\nRemove it?";

struct ChangeCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::wstring> cliEdits;
    // Whether the steps remove the CTA-861 block, which asks first.
    bool removesCta = false;
};

class EditDialogChangeTest : public EditDialogTest, public testing::WithParamInterface<ChangeCase> {};

// Each change made in the dialog gives the bytes of oskal-cli edit with
// the same change on the same file.
TEST_P(EditDialogChangeTest, OkGivesTheCommandLinesBytes)
{
    const ChangeCase& change = GetParam();
    openOn(blob(withCta));
    // The CTA-861 question is queued in the first step, before any step can click the button that
    // asks it.
    std::vector<Step> steps{[&](EditDialog& d) {
        if (change.removesCta) {
            expectQuestion(d, ctaQuestion, IDYES);
        }
    }};
    steps.insert(steps.end(), change.steps.begin(), change.steps.end());
    // The last step checks that OK is enabled, printing the dialog's changes text if not, and then
    // clicks it.
    steps.push_back([](EditDialog& dialog) {
        EXPECT_TRUE(dialog.okButton.isEnabled()) << dialog.changes.text();
        click(dialog.okButton);
    });
    EXPECT_EQ(runDialog(steps), IDOK);
    EXPECT_EQ(window->data->bytes, cliEdit(withCta, change.cliEdits));
    // The result must also differ from the original, so a case cannot pass with nothing changed on
    // either side.
    EXPECT_NE(window->data->bytes, blob(withCta));
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, EditDialogChangeTest,
    testing::Values(
        ChangeCase{"Name", {[](EditDialog& d) { type(d.name.box, L"Office left"); }}, {L"--name", L"Office left"}},
        ChangeCase{"Serial", {[](EditDialog& d) { type(d.serial.box, L"1001"); }}, {L"--serial", L"1001"}},
        ChangeCase{"SerialText",
                   {[](EditDialog& d) { type(d.serialText.box, L"LEFT0001"); }},
                   {L"--serial-text", L"LEFT0001"}},
        ChangeCase{
            "ProductId", {[](EditDialog& d) { type(d.productId.box, L"abc00ff"); }}, {L"--product-id", L"abc00ff"}},
        ChangeCase{"RangeWithClock",
                   {[](EditDialog& d) {
                       type(d.minVertical.box, L"48");
                       type(d.maxVertical.box, L"144");
                       type(d.maxHorizontal.box, L"230");
                       type(d.maxClock.box, L"600");
                   }},
                   {L"--range", L"48-144:30-230:600"}},
        // The clock left alone stays as it is.
        ChangeCase{
            "RangeWithoutClock", {[](EditDialog& d) { type(d.maxVertical.box, L"75"); }}, {L"--range", L"56-75:30-83"}},
        ChangeCase{"RgbOnly", {[](EditDialog& d) { click(d.rgbOnly); }}, {L"--rgb-only"}},
        ChangeCase{"AddModeCvt",
                   {[](EditDialog& d) {
                       typeMode(d, L"1280", L"720", L"60", cvt);
                       click(d.addModeButton);
                   }},
                   {L"--add-mode", L"1280x720@60:cvt"}},
        ChangeCase{"AddModeReducedV2",
                   {[](EditDialog& d) {
                       typeMode(d, L"1366", L"768", L"60", rb2);
                       click(d.addModeButton);
                   }},
                   {L"--add-mode", L"1366x768@60:rb2"}},
        ChangeCase{"AddedModeMadePreferred",
                   {[](EditDialog& d) {
                       typeMode(d, L"1280", L"720", L"60", rb);
                       click(d.addModeButton);
                       // The added mode is the last row.
                       d.modes.select(d.modes.rowCount() - 1);
                       click(d.preferButton);
                   }},
                   {L"--add-mode", L"1280x720@60:rb", L"--preferred", L"1280x720@60"}},
        // The base block's only timing stays: the CTA-861 block's goes.
        ChangeCase{"RemoveMode",
                   {[](EditDialog& d) {
                       d.modes.select(1);
                       click(d.removeModeButton);
                   }},
                   {L"--remove-mode", L"1920x1080@60"}},
        ChangeCase{"RemoveExtension",
                   {[](EditDialog& d) {
                       // Row 0 of the extension list is block 1, the block --drop-extension 1
                       // names.
                       d.extensions.select(0);
                       click(d.removeExtensionButton);
                   }},
                   {L"--drop-extension", L"1"},
                   true},
        ChangeCase{"SeveralAtOnce",
                   {[](EditDialog& d) {
                       type(d.serial.box, L"2");
                       type(d.serialText.box, L"OSK0002");
                       type(d.name.box, L"Office right");
                   }},
                   {L"--serial", L"2", L"--serial-text", L"OSK0002", L"--name", L"Office right"}}),
    [](const testing::TestParamInfo<ChangeCase>& test) { return test.param.name; });

struct RefusalCase {
    std::string name;
    Step type;
    // The label that gives the reason.
    std::function<const UI::Controls::Label&(const EditDialog&)> reason;
    std::wstring words;
};

class EditDialogRefusalTest : public EditDialogTest, public testing::WithParamInterface<RefusalCase> {};

// A refused value says why beside its field, in the command line's words,
// and keeps OK and Apply disabled until it is put right.
TEST_P(EditDialogRefusalTest, KeepsApplyDisabledWithItsReason)
{
    const RefusalCase& refusal = GetParam();
    openOn(blob(withCta));
    const Bytes before = window->data->bytes;
    std::wstring shown;
    bool okEnabled = true;
    bool applyEnabled = true;
    // The first step records the reason and both buttons' state, then clicks Apply while it is
    // disabled. The second step cancels. Unchanged bytes show that Apply did nothing.
    EXPECT_EQ(runDialog({[&](EditDialog& d) {
                             refusal.type(d);
                             shown = refusal.reason(d).text();
                             okEnabled = d.okButton.isEnabled();
                             applyEnabled = d.applyButton.isEnabled();
                             click(d.applyButton);
                         },
                         [](EditDialog& d) { click(d.cancel); }}),
              IDCANCEL);
    EXPECT_EQ(shown, refusal.words);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(applyEnabled);
    EXPECT_EQ(window->data->bytes, before);
}

// FOURTEEN CHARS has 14 characters, one over the limit; é is outside ASCII; 4294967296 is one
// above the largest 32-bit number; 600 is above 510. A vertical maximum of 59 Hz leaves out every
// 60 Hz mode, with 1920x1080@60 named once for each block that lists it.
INSTANTIATE_TEST_SUITE_P(
    Values, EditDialogRefusalTest,
    testing::Values(RefusalCase{"NameTooLong", [](EditDialog& d) { type(d.name.box, L"FOURTEEN CHARS"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.name.note; },
                                L"The text is longer than the 13 characters a descriptor holds."},
                    RefusalCase{"NameNotAscii", [](EditDialog& d) { type(d.name.box, L"Caf\u00e9"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.name.note; },
                                L"The text holds a character that is not printable ASCII."},
                    RefusalCase{"SerialNotANumber", [](EditDialog& d) { type(d.serial.box, L"12a"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.serial.note; },
                                L"--serial takes a number from 0 to 4294967295."},
                    RefusalCase{"SerialTooLarge", [](EditDialog& d) { type(d.serial.box, L"4294967296"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.serial.note; },
                                L"--serial takes a number from 0 to 4294967295."},
                    RefusalCase{"ProductIdShort", [](EditDialog& d) { type(d.productId.box, L"AB12"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.productId.note; },
                                L"A product ID is three letters and four hexadecimal digits, e.g. ABC1234."},
                    RefusalCase{"RangeEmptyFigure", [](EditDialog& d) { type(d.minHorizontal.box, L""); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.rangeReason; },
                                L"--range takes V1-V2:H1-H2 or V1-V2:H1-H2:MHZ, e.g. 48-144:30-160:600."},
                    RefusalCase{"RangeAboveItsLimit", [](EditDialog& d) { type(d.maxVertical.box, L"600"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.rangeReason; },
                                L"Range limits go from 1 to 510, the lower one first."},
                    RefusalCase{"RangeLeavingOutAMode", [](EditDialog& d) { type(d.maxVertical.box, L"59"); },
                                [](const EditDialog& d) -> const UI::Controls::Label& { return d.rangeReason; },
                                L"The range leaves out modes the EDID lists: 640x480@60, 800x600@60, 1024x768@60, "
                                L"1920x1080@60, 1920x1080@60."}),
    [](const testing::TestParamInfo<RefusalCase>& test) { return test.param.name; });

TEST_F(EditDialogTest, AValuePutRightEnablesApplyAgain)
{
    openOn(blob(withCta));
    std::vector<bool> enabled;
    runDialog({[&](EditDialog& d) {
                   // x is refused, then 7 is accepted: Apply must come back and the note must
                   // clear.
                   type(d.serial.box, L"x");
                   enabled.push_back(d.applyButton.isEnabled());
                   type(d.serial.box, L"7");
                   enabled.push_back(d.applyButton.isEnabled());
                   enabled.push_back(d.serial.note.text().empty());
               },
               [](EditDialog& d) { click(d.cancel); }});
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true}));
}

// 2560x1440 at 60 Hz needs 89 kHz and 241.5 MHz: the range limits would
// leave it out. No adds nothing; Yes adds it and widens them, as the
// command line's --add-mode does.
TEST_F(EditDialogTest, AModeOutsideTheRangeIsAddedWideningItOnlyOnRequest)
{
    openOn(blob(withCta));
    const std::wstring widen = L"2560x1440@60 is outside the range limits. Adding it widens them:\n"
                               L"horizontal rate: 30-83 kHz -> 30-89 kHz\n"
                               L"max pixel clock: 170.00 MHz -> 250.00 MHz\n\nAdd it?";
    int rowsAfterNo = 0;
    int rowsAfterYes = 0;
    std::wstring clockAfterYes;
    std::wstring clockNote;
    EXPECT_EQ(runDialog({[&](EditDialog& d) {
                  // Queued in order, so the first Add gets No and the second gets Yes.
                  expectQuestion(d, widen, IDNO);
                  expectQuestion(d, widen, IDYES);
                  typeMode(d, L"2560", L"1440", L"60", rb);
                  click(d.addModeButton);
                  // Still the file's two rows after the No.
                  rowsAfterNo = d.modes.rowCount();
                  click(d.addModeButton);
                  rowsAfterYes = d.modes.rowCount();
                  clockAfterYes = d.maxClock.box.text();
                  clockNote = d.maxClock.note.text();
                  click(d.okButton);
              }}),
              IDOK);
    EXPECT_EQ(rowsAfterNo, 2);
    EXPECT_EQ(rowsAfterYes, 3);
    // Range limits hold the clock in 10 MHz steps, so the 241.5 MHz needed rounds up to 250.
    EXPECT_EQ(clockAfterYes, L"250");
    EXPECT_EQ(clockNote, L"Original: 170.00");
    EXPECT_EQ(window->data->bytes, cliEdit(withCta, {L"--add-mode", L"2560x1440@60"}));
}

// An EDID without range limits gets them through Add range limits, with
// the clock the command line asks for too.
TEST_F(EditDialogTest, AddRangeLimitsOpensTheRangeFieldsOfAnEdidWithoutThem)
{
    const std::string noRange = "edid-no-range-limits.bin";
    openOn(blob(noRange));
    bool boxBefore = true;
    bool boxAfter = false;
    bool buttonAfter = true;
    std::wstring withoutClock;
    bool okWithoutClock = true;
    EXPECT_EQ(runDialog({[&](EditDialog& d) {
                  // The range fields of a file without range limits start disabled until Add range
                  // limits is clicked.
                  boxBefore = d.minVertical.box.isEnabled();
                  EXPECT_EQ(d.minVertical.note.text(), L"Original: none");
                  click(d.addRangeButton);
                  boxAfter = d.minVertical.box.isEnabled();
                  buttonAfter = d.addRangeButton.isEnabled();
                  type(d.minVertical.box, L"48");
                  type(d.maxVertical.box, L"144");
                  type(d.minHorizontal.box, L"30");
                  type(d.maxHorizontal.box, L"160");
                  // Read before the clock is typed. Without the clock, new range limits are
                  // refused and OK stays disabled.
                  withoutClock = d.rangeReason.text();
                  okWithoutClock = d.okButton.isEnabled();
                  type(d.maxClock.box, L"600");
                  click(d.okButton);
              }}),
              IDOK);
    EXPECT_FALSE(boxBefore);
    EXPECT_TRUE(boxAfter);
    EXPECT_FALSE(buttonAfter);
    EXPECT_EQ(withoutClock, L"The EDID has no range limits yet: give the maximum pixel clock too.");
    EXPECT_FALSE(okWithoutClock);
    EXPECT_EQ(window->data->bytes, cliEdit(noRange, {L"--range", L"48-144:30-160:600"}));
}

// The mode added takes the one unused descriptor: range limits then have
// no room, in the command line's words.
TEST_F(EditDialogTest, RangeLimitsWithoutRoomSayWhy)
{
    openOn(blob("edid-no-range-limits.bin"));
    std::vector<std::wstring> reasons;
    std::vector<bool> addable;
    runDialog({[&](EditDialog& d) {
                   // Before the mode is added there is room and no reason. The added mode then
                   // takes the last unused descriptor.
                   reasons.push_back(d.rangeReason.text());
                   addable.push_back(d.addRangeButton.isEnabled());
                   typeMode(d, L"1280", L"720", L"60", rb);
                   click(d.addModeButton);
                   reasons.push_back(d.rangeReason.text());
                   addable.push_back(d.addRangeButton.isEnabled());
                   EXPECT_EQ(d.slotsLabel.text(), L"Unused descriptors left in the base block: 0");
               },
               [](EditDialog& d) { click(d.cancel); }});
    EXPECT_EQ(reasons, (std::vector<std::wstring>{L"", L"No unused descriptor is left in the base block."}));
    EXPECT_EQ(addable, (std::vector<bool>{true, false}));
}

// A change of the lists the procedure refuses says why and changes nothing.
TEST_F(EditDialogTest, TheOnlyTimingOfTheBaseBlockStaysWithItsReason)
{
    openOn(blob("edid-no-range-limits.bin"));
    std::wstring reason;
    int rows = 0;
    runDialog({[&](EditDialog& d) {
                   // Row 0 is this file's only timing, which the dialog refuses to remove.
                   d.modes.select(0);
                   click(d.removeModeButton);
                   reason = d.modeReason.text();
                   rows = d.modes.rowCount();
               },
               [](EditDialog& d) { click(d.cancel); }});
    EXPECT_EQ(reason, L"The mode is the base block's only detailed timing, which must stay.");
    EXPECT_EQ(rows, 1);
}

TEST_F(EditDialogTest, CancelChangesNothing)
{
    openOn(blob(withCta));
    const Bytes before = window->data->bytes;
    const std::wstring view = window->dataView.text();
    EXPECT_EQ(runDialog({[this](EditDialog& d) {
                             // Yes is queued so the block really goes in the dialog. Cancel must
                             // still undo all of it.
                             expectQuestion(d, ctaQuestion, IDYES);
                             type(d.name.box, L"Changed");
                             click(d.rgbOnly);
                             typeMode(d, L"1280", L"720", L"60", rb);
                             click(d.addModeButton);
                             d.extensions.select(0);
                             click(d.removeExtensionButton);
                             // The dialog's own list has lost the block, so only Cancel keeps the
                             // window's data.
                             EXPECT_EQ(d.extensions.rowCount(), 0);
                         },
                         [](EditDialog& d) { click(d.cancel); }}),
              IDCANCEL);
    EXPECT_EQ(window->data->bytes, before);
    EXPECT_EQ(window->dataView.text(), view);
}

TEST_F(EditDialogTest, EscChangesNothing)
{
    openOn(blob(withCta));
    const Bytes before = window->data->bytes;
    runDialog({[](EditDialog& d) {
        type(d.serial.box, L"99");
        // Esc is pressed as a key after a valid change, so only the dialog's Esc handling keeps
        // the data.
        DialogScript::press(VK_ESCAPE);
    }});
    EXPECT_EQ(window->data->bytes, before);
}

TEST_F(EditDialogTest, ANewProductIdSaysWhatWindowsThenDoes)
{
    openOn(blob(withCta));
    std::vector<std::wstring> warnings;
    runDialog({[&](EditDialog& d) {
                   warnings.push_back(d.productIdWarning.text());
                   type(d.productId.box, L"ABC1234");
                   warnings.push_back(d.productIdWarning.text());
                   type(d.productId.box, L"ABC12");
                   warnings.push_back(d.productIdWarning.text());
                   type(d.productId.box, L"OSK1234");
                   warnings.push_back(d.productIdWarning.text());
               },
               [](EditDialog& d) { click(d.cancel); }});
    const std::wstring warning = L"Windows then sees a new monitor, with its settings and colour profile reset.";
    // None before a change, none for an ID refused or the one it had.
    EXPECT_EQ(warnings, (std::vector<std::wstring>{L"", warning, L"", L""}));
}

TEST_F(EditDialogTest, RemovingACtaBlockSaysWhatGoesWithItAndNoKeepsIt)
{
    openOn(blob(withCta));
    int rows = 0;
    runDialog({[&](EditDialog& d) {
                   // Answered No, so the block stays and this question is the only box shown.
                   expectQuestion(d, ctaQuestion, IDNO);
                   d.extensions.select(0);
                   click(d.removeExtensionButton);
                   rows = d.extensions.rowCount();
               },
               [](EditDialog& d) { click(d.cancel); }});
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Apply keeps the dialog open on the edited data, says what changed in
// Details' words, and the window shows the result.
TEST_F(EditDialogTest, ApplyShowsTheResultAndWhatChanged)
{
    openOn(blob(withCta));
    std::wstring changes;
    std::wstring serialAfter;
    bool applyAfter = false;
    std::vector<std::wstring> viewAfter;
    EXPECT_EQ(runDialog({[&](EditDialog& d) {
                             type(d.serial.box, L"1001");
                             type(d.name.box, L"Office left");
                             click(d.applyButton);
                             changes = d.changes.text();
                             serialAfter = d.serial.box.text();
                             applyAfter = d.applyButton.isEnabled();
                             viewAfter = splitLines(window->dataView.text());
                         },
                         [](EditDialog& d) { click(d.cancel); }}),
              IDCANCEL);
    // Changes are given in Details' words, the name before the serial.
    EXPECT_EQ(changes, L"Changed: monitor name: OSKAL TEST -> Office left; serial number: 1 -> 1001");
    EXPECT_EQ(serialAfter, L"1001");
    EXPECT_TRUE(applyAfter);
    const Bytes expected = cliEdit(withCta, {L"--name", L"Office left", L"--serial", L"1001"});
    EXPECT_EQ(window->data->bytes, expected);
    // The first line of the dump holds the serial number's bytes.
    ASSERT_FALSE(viewAfter.empty());
    // 1001 is 0x3E9, stored little-endian as E9 03 00 00.
    EXPECT_NE(viewAfter.front().find(L"E9 03 00 00"), std::wstring::npos) << viewAfter.front();
}

// Apply with nothing changed, or with a value the EDID already has, hands
// the window no edit.
TEST_F(EditDialogTest, ApplyWithoutAChangeHandsTheWindowNothing)
{
    openOn(blob(withCta));
    int applied = 0;
    // Built directly rather than through runDialog, so the callback only counts calls and never
    // changes the window.
    EditDialog dialog(*window, *window->data, [&applied](const DisplayData&) { ++applied; });
    std::vector<std::wstring> said;
    const DialogScript script(dialog,
                              {[&] {
                                   click(dialog.applyButton);
                                   said.push_back(dialog.changes.text());
                                   // 01 reads as 1, the serial the file already has, so this too
                                   // is no change.
                                   type(dialog.serial.box, L"01");
                                   click(dialog.applyButton);
                                   said.push_back(dialog.changes.text());
                               },
                               [&] { click(dialog.cancel); }});
    EXPECT_EQ(dialog.run(), IDCANCEL);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(said, (std::vector<std::wstring>{L"Nothing to change.", L"Nothing to change."}));
}

// Every control of the dialog is themed and takes its font, so that each
// scales with the DPI.
TEST_F(EditDialogTest, EveryControlTakesTheDialogsFont)
{
    // At 144 DPI, a control left on another font would show up against the dialog's scaled one.
    system.setDpi(144);
    openOn(blob(withCta));
    std::vector<HWND> others;
    runDialog({[&](EditDialog& d) {
                   // OK's font is taken as the dialog's, and every child window is compared
                   // against it.
                   const auto font = SendMessageW(d.okButton.handle(), WM_GETFONT, 0, 0);
                   for (HWND child = GetWindow(d.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                       if (SendMessageW(child, WM_GETFONT, 0, 0) != font) {
                           others.push_back(child);
                       }
                   }
               },
               [](EditDialog& d) { click(d.cancel); }});
    EXPECT_TRUE(others.empty()) << others.size() << " controls with another font";
}

struct EnablingCase {
    std::string name;
    Bytes data;
    bool enabled;
};

class EditButtonTest : public EditDialogTest, public testing::WithParamInterface<EnablingCase> {};

// A DisplayID is not edited here, nor an EDID whose header is damaged.
TEST_P(EditButtonTest, EnabledOnlyForAnEdidWithAnIntactHeader)
{
    openOn(blob(withCta));
    // The data replaces what openOn held, and showData updates the Edit button for it.
    holdData(GetParam().data);
    window->showData();
    EXPECT_EQ(window->editButton.isEnabled(), GetParam().enabled);
}

// Only an EDID with an intact header enables Edit. No data, a DisplayID, a damaged header and 300
// bytes of other data do not.
INSTANTIATE_TEST_SUITE_P(Data, EditButtonTest,
                         testing::Values(EnablingCase{"NoData", {}, false},
                                         EnablingCase{"DisplayId", blob("displayid-v12-product-block.bin"), false},
                                         EnablingCase{"DamagedHeader", blob("edid-damaged-header.bin"), false},
                                         EnablingCase{"NotDisplayData", blob("data-300-bytes.bin"), false},
                                         EnablingCase{"Edid", blob("edid-no-ext-valid.bin"), true}),
                         [](const testing::TestParamInfo<EnablingCase>& test) { return test.param.name; });

// Edit... opens the dialog on the window's data; the hook closes it as it
// comes up.
HWND openedDialog = nullptr;

// The hook is a plain function with no context, so it reports the dialog through the global
// openedDialog.
LRESULT CALLBACK closeEditDialog(int code, WPARAM wParam, LPARAM lParam)
{
    // For HCBT_ACTIVATE, wParam is the window about to be activated; the dialog is told apart by
    // its title.
    if (code == HCBT_ACTIVATE) {
        wchar_t text[32]{};
        GetWindowTextW(reinterpret_cast<HWND>(wParam), text, 32);
        if (std::wstring(text) == title) {
            openedDialog = reinterpret_cast<HWND>(wParam);
            // Posted rather than sent, the close is handled once the dialog's loop runs, ending
            // the dialog and with it the click.
            PostMessageW(openedDialog, WM_CLOSE, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(EditDialogTest, EditOpensTheDialogOwnedByTheWindow)
{
    openOn(blob(withCta));
    openedDialog = nullptr;
    const Bytes before = window->data->bytes;
    {
        // The hook lives only for the click, which returns once the dialog has closed.
        const CbtHook hook(closeEditDialog);
        click(window->editButton);
    }
    ASSERT_NE(openedDialog, nullptr);
    EXPECT_EQ(window->data->bytes, before);
    EXPECT_TRUE(boxes.shown.empty());
}

// An edit applied, then Write EDID: the monitor holds the edited block,
// verified as every write is.
TEST_F(EditDialogTest, WriteEdidWritesTheEditedBlock)
{
    const Bytes original = blob(withCta);
    const auto monitor = addMonitor(amd, original);
    open();
    const ScratchFolder backups{"oskal-edit-backup"};
    // Backups the write makes go to a scratch folder.
    window->backupFolder = backups.path().wstring();
    click(window->readEdidButton);
    ASSERT_EQ(window->data->bytes, original);
    EXPECT_EQ(runDialog({[](EditDialog& d) {
                  type(d.serial.box, L"1001");
                  click(d.okButton);
              }}),
              IDOK);
    const Bytes edited = window->data->bytes;
    ASSERT_NE(edited, original);
    // The confirmation and the success message are queued in the order Write EDID shows them.
    boxes.expect({window->hwnd, L"Are you sure you want to write the data to the display?", L"Write EDID", MB_YESNO},
                 IDYES);
    boxes.expect({window->hwnd, L"Data written successfully.", L"Write EDID", MB_OK}, IDOK);
    click(window->writeEdidButton);
    // The simulated EEPROM at the EDID address must hold the edited bytes, read back as many as
    // were written.
    EXPECT_EQ(monitor->eeprom(Oskal::DisplayImpl::edidAddress).contents(static_cast<int>(edited.size())), edited);
}

}
