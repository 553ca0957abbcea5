/*
 * Drives a modal edit dialog through scripted key presses and messages, then checks how it ends,
 * where the focus goes and how it takes its theme. TestDialog builds the dialog's controls, adopts
 * them in the order they are built, and lays them out from the theme and the measured captions
 * alone. Each test hands DialogTest::run a list of steps. A DialogScript carries the steps out
 * while Dialog::run is in progress, and the test compares the answer run returns with the one
 * expected. Key, DPI and theme cases are parameterised, so one test body covers each of them.
 */
#include "ui/Dialog.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/DialogScript.h"
#include "controls/support/PaintChecks.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Field.h"
#include "ui/support/Raised.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The answers the two buttons give: saved is 0 and cancelled is 1. They are compared with the int
// that run returns, alongside UI::Dialog::dismissed and DialogScript::timedOut.
enum Answer { saved, cancelled };

// A dialog as the window's will be: a labelled field, a check box, and
// Save and Cancel at the bottom right.
class TestDialog : public UI::Dialog {
public:
    // When withCancel is false, cancelButton stays unset, so Esc ends the dialog with dismissed
    // instead of pressing Cancel, as EscWithoutCancelButtonDismisses checks; the Cancel button is
    // still adopted and shown.
    TestDialog(UI::Window& ownerWindow, bool withCancel = true)
        : Dialog(ownerWindow, uniqueClassName(), L"Edit")
        , nameLabel(*this, L"&Name:")
        , name(*this)
        , keep(*this, L"&Keep a backup")
        , save(*this, L"&Save")
        , cancel(*this, L"Cancel")
    {
        // Fixed to the light theme at whatever DPI the dialog asks for; some tests replace it to
        // force a DPI or a theme variant.
        themeFor = [](int forDpi) { return UI::lightTheme(forDpi); };
        // Adopted in the order the members are built, which is the order Tab is expected to
        // follow.
        adopt(nameLabel);
        adopt(name.box);
        adopt(name.reason);
        adopt(keep);
        // Pressing save ends run with saved, and pressing cancel ends it with cancelled.
        adoptAnswer(save, saved);
        adoptAnswer(cancel, cancelled);
        // Enter in the field presses save, while Enter on a focused button presses that button
        // instead, as the key cases check.
        defaultButton = &save;
        if (withCancel) {
            cancelButton = &cancel;
        }
    }

    // Places everything from the theme's margin, spacing and sizes and from the font's measure of
    // the captions, then sizes the client area to fit. The buttons are right-aligned to the right
    // edge of the field's reason and start two margins below the check box.
    void layout() override
    {
        const int m = theme.margin;
        const int labelWidth = font.textWidth(nameLabel.text());
        nameLabel.move(m, m);
        nameLabel.resize(labelWidth, theme.controlHeight);
        name.place(nameLabel.right() + theme.spacing, m, 4 * theme.buttonWidth / 2, theme.buttonWidth);
        keep.move(name.box.x(), name.box.bottom() + theme.spacing);
        // The width is the caption's measured width plus the check box square and two spacings.
        keep.resize(font.textWidth(keep.text()) + theme.checkBoxSize + 2 * theme.spacing, theme.controlHeight);
        const int right = name.reason.right();
        // Cancel is expected to end at right, with Save a spacing to its left, as
        // LayoutScalesWithTheTheme checks.
        placeButtons({&save, &cancel}, right, keep.bottom() + 2 * m);
        // Leaves one margin beyond the rightmost and the lowest control.
        setClientSize(right + m, cancel.bottom() + m);
    }

    using Dialog::font;
    UI::Controls::Label nameLabel;
    UI::Controls::Field name;
    UI::Controls::CheckBox keep;
    UI::Controls::Button save;
    UI::Controls::Button cancel;
};

class DialogTest : public ControlsTest {
protected:
    // Runs the dialog through the steps and answers how it ended.
    int run(TestDialog& dialog, std::vector<std::function<void()>> steps)
    {
        // The script must outlive dialog.run, because its steps act on the dialog while run is
        // still in progress.
        const DialogScript script(dialog, std::move(steps));
        return dialog.run();
    }

    // The control with the focus, by its caption or value.
    static std::wstring focused(const TestDialog& dialog)
    {
        // Compares the focus window with the handle of each tab-stop control. The field reports
        // "field" because its text is the typed value, not a caption. Any other focus, including
        // none, gives "elsewhere".
        const HWND focus = GetFocus();
        for (const UI::Control* control :
             {static_cast<const UI::Control*>(&dialog.name.box), static_cast<const UI::Control*>(&dialog.keep),
              static_cast<const UI::Control*>(&dialog.save), static_cast<const UI::Control*>(&dialog.cancel)}) {
            if (control->handle() == focus) {
                return control == &dialog.name.box ? L"field" : control->text();
            }
        }
        return L"elsewhere";
    }
};

TEST_F(DialogTest, OwnerIsDisabledWhileOpenAndEnabledBeforeTheDialogHides)
{
    TestDialog dialog(window);
    bool enabledWhileOpen = true;
    std::vector<bool> enabledAtHide;
    // Records, at each hide, whether the owner is already enabled. The single true expected below
    // shows that the owner is re-enabled before the dialog hides, which lets Windows hand
    // activation back to the owner.
    dialog.messageObservers[WM_SHOWWINDOW] = [&](WPARAM shown, LPARAM, UINT) -> LRESULT {
        if (!shown) {
            enabledAtHide.push_back(IsWindowEnabled(window.hwnd) != FALSE);
        }
        return 0;
    };
    const int answer = run(dialog,
                           {[&] {
                                // Read from inside the step, while the dialog is open and the
                                // owner is expected to be disabled.
                                enabledWhileOpen = IsWindowEnabled(window.hwnd) != FALSE;
                                EXPECT_TRUE(IsWindowVisible(dialog.hwnd));
                                EXPECT_EQ(GetWindow(dialog.hwnd, GW_OWNER), window.hwnd);
                            },
                            [] { DialogScript::press(VK_ESCAPE); }});
    EXPECT_EQ(answer, cancelled);
    EXPECT_FALSE(enabledWhileOpen);
    // Exactly one entry, so the dialog is hidden only once.
    EXPECT_EQ(enabledAtHide, std::vector<bool>{true});
    EXPECT_FALSE(IsWindowVisible(dialog.hwnd));
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
}

TEST_F(DialogTest, FailureInAHandlerIsRaisedWithTheOwnerEnabled)
{
    TestDialog dialog(window);
    // The handler throws a wide-string literal. raisedBy is expected to give that text back once
    // it escapes run, and the owner must still be enabled and the dialog hidden afterwards.
    dialog.save.setNotificationHandler(BN_CLICKED, [] { throw L"Write failed."; });
    DialogScript script(dialog, {[] { DialogScript::press(VK_RETURN); }});
    EXPECT_EQ(raisedBy([&] { dialog.run(); }), L"Write failed.");
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
    EXPECT_FALSE(IsWindowVisible(dialog.hwnd));
}

TEST_F(DialogTest, FocusStartsOnTheFirstField)
{
    TestDialog dialog(window);
    std::wstring first;
    run(dialog, {[&] { first = focused(dialog); }, [] { DialogScript::press(VK_ESCAPE); }});
    EXPECT_EQ(first, L"field");
}

TEST_F(DialogTest, TabFollowsTheOrderOfCreation)
{
    TestDialog dialog(window);
    std::vector<std::wstring> order;
    std::vector<std::function<void()>> steps;
    // Five presses over four tab stops record the starting focus and wrap once: field, check box,
    // Save, Cancel, then the field again.
    for (int i = 0; i < 5; ++i) {
        steps.push_back([&] {
            order.push_back(focused(dialog));
            DialogScript::press(VK_TAB);
        });
    }
    // Ends the dialog without a button, so the answer is not checked.
    steps.push_back([&] { dialog.end(UI::Dialog::dismissed); });
    run(dialog, steps);
    // The label and the reason are no tab stops; after the last the first.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"field", L"&Keep a backup", L"&Save", L"Cancel", L"field"}));
}

// One row of the key table: the test name, the action, the answer run must give, and whether the
// dialog gets a cancel button.
struct KeyCase {
    const char* name;
    // Done once the focus is on the field.
    std::function<void(TestDialog&)> act;
    int answer;
    bool withCancel;
};

void focusOn(UI::Control& control)
{
    control.focus();
}

// Enter and Esc work from the field. An access key without Alt presses a button only when the
// focus is on a button; in the field it is typed instead, as AccessKeyAloneInTheFieldIsTyped
// checks.
const KeyCase keyCases[] = {
    {"EnterInTheFieldPressesTheDefaultButton", [](TestDialog&) { DialogScript::press(VK_RETURN); }, saved, true},
    {"EscPressesCancel", [](TestDialog&) { DialogScript::press(VK_ESCAPE); }, cancelled, true},
    {"EscWithoutCancelButtonDismisses", [](TestDialog&) { DialogScript::press(VK_ESCAPE); }, UI::Dialog::dismissed,
     false},
    {"CloseBoxPressesCancel", [](TestDialog& dialog) { PostMessageW(dialog.hwnd, WM_CLOSE, 0, 0); }, cancelled, true},
    {"EnterOnAFocusedButtonPressesThatButton",
     [](TestDialog& dialog) {
         // Focus moves to Cancel first, so that Enter goes to the focused button and not to the
         // default one.
         focusOn(dialog.cancel);
         DialogScript::press(VK_RETURN);
     },
     cancelled, true},
    {"AltAndTheAccessKeyPressesTheButton", [](TestDialog&) { DialogScript::type(L's', true); }, saved, true},
    {"AccessKeyAloneOnAButtonPressesTheButton",
     [](TestDialog& dialog) {
         // With Cancel focused, a bare 's' presses Save, because an access key acts without Alt
         // when the focus is not in a text box.
         focusOn(dialog.cancel);
         DialogScript::type(L's');
     },
     saved, true},
};

// Each case builds its own dialog, with or without Cancel, and runs its action as the only step.
class DialogKeyTest : public DialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeyEndsTheDialogWithItsButton)
{
    TestDialog dialog(window, GetParam().withCancel);
    const int answer = run(dialog, {[&] { GetParam().act(dialog); }});
    EXPECT_EQ(answer, GetParam().answer);
}

// Names each instance after its case, for example
// Keys/DialogKeyTest.KeyEndsTheDialogWithItsButton/EscPressesCancel.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& key) { return key.param.name; });

TEST_F(DialogTest, AccessKeyAloneInTheFieldIsTyped)
{
    TestDialog dialog(window);
    std::wstring value;
    const int answer = run(dialog,
                           {[] { DialogScript::type(L's'); },
                            [&] {
                                // Read in a later step than the typing, so the typed key has
                                // already been handled while the dialog is still open.
                                value = dialog.name.value();
                                DialogScript::press(VK_ESCAPE);
                            }});
    EXPECT_EQ(answer, cancelled);
    EXPECT_EQ(value, L"s");
}

TEST_F(DialogTest, AccessKeyOfALabelFocusesItsField)
{
    TestDialog dialog(window);
    std::wstring after;
    run(dialog,
        {[&] { focusOn(dialog.cancel); }, [] { DialogScript::type(L'n', true); },
         [&] {
             // Alt+N is the label's access key. A label takes no focus, so the focus moves on to
             // the field that follows it.
             after = focused(dialog);
             dialog.end(UI::Dialog::dismissed);
         }});
    EXPECT_EQ(after, L"field");
}

TEST_F(DialogTest, AccessKeyOfACheckBoxTogglesIt)
{
    TestDialog dialog(window);
    int changes = 0;
    // Counts the clicks, so the test can see the access key toggle the box exactly once.
    dialog.keep.setNotificationHandler(BN_CLICKED, [&] { ++changes; });
    run(dialog, {[] { DialogScript::type(L'k', true); }, [&] { dialog.end(UI::Dialog::dismissed); }});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(dialog.keep.isChecked());
}

TEST_F(DialogTest, DisabledDefaultButtonIsNotPressed)
{
    TestDialog dialog(window);
    // Enter reaches no enabled default button, so nothing ends the dialog until the script gives
    // up and returns timedOut.
    dialog.save.disable();
    const int answer = run(dialog, {[] { DialogScript::press(VK_RETURN); }});
    EXPECT_EQ(answer, DialogScript::timedOut);
}

class DialogDpiTest : public DialogTest, public testing::WithParamInterface<int> {};

// The layout comes from the theme and the measured captions alone, so every
// distance grows with the DPI of the theme.
TEST_P(DialogDpiTest, LayoutScalesWithTheTheme)
{
    TestDialog dialog(window);
    // Ignores the DPI the dialog asks for and uses the test parameter, so applyTheme lays out at
    // 96, 144 or 192 without a real DPI change.
    dialog.themeFor = [](int) { return UI::lightTheme(GetParam()); };
    ASSERT_TRUE(dialog.applyTheme());
    const UI::Theme& theme = dialog.theme;
    EXPECT_EQ(theme.dpi, GetParam());
    EXPECT_EQ(dialog.nameLabel.x(), theme.margin);
    EXPECT_EQ(dialog.cancel.right() + theme.margin, dialog.clientWidth);
    EXPECT_EQ(dialog.cancel.bottom() + theme.margin, dialog.clientHeight);
    EXPECT_EQ(dialog.save.height(), theme.buttonHeight);
    EXPECT_EQ(dialog.cancel.x() - dialog.save.right(), theme.spacing);
    EXPECT_GE(dialog.save.width(), theme.buttonWidth);
    EXPECT_EQ(dialog.name.box.height(), theme.controlHeight);
    // The dialog's font is built from the theme's face and height, and the field shares that same
    // font handle.
    EXPECT_EQ(dialog.font.metrics().tmHeight, UI::Font(theme.fontFace, theme.fontHeight).metrics().tmHeight);
    EXPECT_EQ(dialog.name.box.font().handle(), dialog.font.handle());
}

INSTANTIATE_TEST_SUITE_P(Dpi, DialogDpiTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param) + "dpi"; });

TEST_F(DialogTest, DpiChangeBringsANewThemeAndLayout)
{
    TestDialog dialog(window);
    int dpi = 96;
    // dpi is captured by reference, so the WM_DPICHANGED below picks up 192.
    dialog.themeFor = [&](int) { return UI::lightTheme(dpi); };
    ASSERT_TRUE(dialog.applyTheme());
    const int narrow = dialog.clientWidth;
    dpi = 192;
    // wParam carries the new DPI in both halves. The dialog is expected to call themeFor again and
    // lay itself out anew.
    SendMessageW(dialog.hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), 0);
    EXPECT_EQ(dialog.theme.dpi, 192);
    EXPECT_EQ(dialog.save.height(), UI::lightTheme(192).buttonHeight);
    // Doubling the DPI should about double the width, and the 1.5 bound allows for text measures
    // that do not scale exactly. For example, 300 pixels at 96 DPI must grow past 450 at 192.
    EXPECT_GT(dialog.clientWidth, narrow * 3 / 2);
}

class DialogThemeTest : public DialogTest, public testing::WithParamInterface<ThemeCase> {};

TEST_P(DialogThemeTest, WindowAndControlsFollowTheTheme)
{
    TestDialog dialog(window);
    dialog.themeFor = GetParam().make;
    std::unique_ptr<DibCanvas> shot;
    // Captured inside the step, while the dialog is shown and painted.
    const DialogScript script(dialog, {[&] {
                                  shot = DialogScript::capture(dialog);
                                  dialog.end(UI::Dialog::dismissed);
                              }});
    dialog.run();
    // Built at the DPI the dialog ran at, so it matches the theme the dialog chose.
    const UI::Theme expected = GetParam().make(dialog.dpi);
    EXPECT_EQ(dialog.theme.isDark, expected.isDark);
    EXPECT_EQ(dialog.save.theme().windowColor, expected.windowColor);
    EXPECT_EQ(dialog.name.reason.theme().reason, expected.reason);
    ASSERT_TRUE(shot);
    // Both pixels lie in the margin, away from every control, so they show only the window's
    // background.
    EXPECT_EQ(shot->pixel(1, 1), expected.windowColor);
    EXPECT_EQ(shot->pixel(dialog.clientWidth - 2, dialog.clientHeight - 2), expected.windowColor);
}

INSTANTIATE_TEST_SUITE_P(Themes, DialogThemeTest, testing::ValuesIn(themeCases),
                         [](const testing::TestParamInfo<ThemeCase>& theme) { return theme.param.name; });

}
