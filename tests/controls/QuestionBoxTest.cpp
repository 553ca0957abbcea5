/*
 * Checks the modal question box. It asks whether to write to the monitor, offering two verbs of
 * which Cancel, at index 1, is the safe one. ask() runs the box modally while a DialogScript
 * performs the given steps inside its message loop, and returns the index of the verb that
 * answered. Tests check where focus starts, the answer given by keys, the close box, access keys
 * and clicks, and that the icon and word-wrapped message are laid out and scaled with the theme's
 * DPI.
 */
#include "ui/QuestionBox.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/DialogScript.h"
#include "ui/DpiFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The indices follow the order of the verb list given to the constructor.
constexpr std::size_t writeVerb = 0;
constexpr std::size_t cancelVerb = 1;

class QuestionBoxTest : public ControlsTest {
protected:
    QuestionBoxTest()
        : question(window, L"Write EDID",
                   L"The monitor's EDID will be replaced by the loaded one. A backup is saved first.",
                   {L"&Write to monitor", L"Cancel"}, cancelVerb)
    {
        // The box asks themeFor for a theme at the DPI it needs. The DPI test overrides this.
        question.themeFor = [](int forDpi) { return UI::lightTheme(forDpi); };
    }

    std::size_t ask(std::vector<std::function<void()>> steps)
    {
        // The script exists for the whole modal ask() and is destroyed only after ask() returns.
        const DialogScript script(question, std::move(steps));
        return question.ask();
    }

    // The caption of the button with the focus; empty when none has it.
    std::wstring focusedVerb() const
    {
        for (const auto& verb : question.verbs) {
            if (verb->hasFocus()) {
                return verb->text();
            }
        }
        return L"";
    }

    // Exposes the box's protected layout members and verb buttons so the tests can measure them.
    class OpenQuestion : public UI::QuestionBox {
    public:
        using QuestionBox::font;
        using QuestionBox::iconRect;
        using QuestionBox::message;
        using QuestionBox::QuestionBox;
        using QuestionBox::verbs;
    };
    OpenQuestion question;
};

TEST_F(QuestionBoxTest, FocusStartsOnTheSafeVerb)
{
    std::wstring first;
    // The only step reads the focus and then presses Escape so the modal loop ends.
    ask({[&] {
        first = focusedVerb();
        DialogScript::press(VK_ESCAPE);
    }});
    EXPECT_EQ(first, L"Cancel");
}

struct AnswerCase {
    const char* name;
    // One step each, so that a key meets the focus the one before left.
    std::vector<std::function<void(UI::QuestionBox&)>> acts;
    std::size_t verb;
};

// A free function, so the capture-less lambdas in the table can call it.
void press(WPARAM key)
{
    DialogScript::press(key);
}

const AnswerCase answerCases[] = {
    {"EscAnswersTheSafeVerb", {[](UI::QuestionBox&) { press(VK_ESCAPE); }}, cancelVerb},
    {"EnterPressesTheFocusedSafeVerb", {[](UI::QuestionBox&) { press(VK_RETURN); }}, cancelVerb},
    {"CloseBoxAnswersTheSafeVerb", {[](UI::QuestionBox& box) { PostMessageW(box.hwnd, WM_CLOSE, 0, 0); }}, cancelVerb},
    {"TabThenEnterPressesTheOtherVerb",
     {[](UI::QuestionBox&) { press(VK_TAB); }, [](UI::QuestionBox&) { press(VK_RETURN); }},
     writeVerb},
    {"AccessKeyPressesItsVerb", {[](UI::QuestionBox&) { DialogScript::type(L'w', true); }}, writeVerb},
};

class QuestionBoxAnswerTest : public QuestionBoxTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(QuestionBoxAnswerTest, AnswerIsTheVerbPressed)
{
    std::vector<std::function<void()>> steps;
    for (const auto& act : GetParam().acts) {
        // Each act becomes its own script step, so every key meets the focus the step before it
        // left.
        steps.push_back([&] { act(question); });
    }
    EXPECT_EQ(ask(steps), GetParam().verb);
}

INSTANTIATE_TEST_SUITE_P(Keys, QuestionBoxAnswerTest, testing::ValuesIn(answerCases),
                         [](const testing::TestParamInfo<AnswerCase>& answer) { return answer.param.name; });

TEST_F(QuestionBoxTest, ClickOnAVerbAnswersIt)
{
    // Sending BN_CLICKED straight to the verb's handler answers in the same way a mouse click
    // would.
    EXPECT_EQ(ask({[&] { question.verbs[writeVerb]->handleNotification(BN_CLICKED); }}), writeVerb);
}

TEST_F(QuestionBoxTest, ShowsTheWarningIconAndTheWholeMessage)
{
    std::unique_ptr<DibCanvas> shot;
    ask({[&] {
        // The capture is taken while the box is still open. Escape then closes it.
        shot = DialogScript::capture(question);
        DialogScript::press(VK_ESCAPE);
    }});
    ASSERT_TRUE(shot);
    const UI::Theme& theme = question.theme;
    // The icon is 32 pixels wide at 96 dpi, scaled to the theme's DPI.
    const int iconSide = UI::scaleForDpi(32, theme.dpi);
    EXPECT_EQ(question.iconRect.right - question.iconRect.left, iconSide);
    // The icon area must not be plain window background, which shows an icon was painted.
    EXPECT_FALSE(shot->filled(question.iconRect, theme.windowColor)) << "no icon painted";
    // The message is broken into lines no wider than the box allows, and
    // its label is tall enough for all of them.
    EXPECT_LE(question.message.width(), UI::scaleForDpi(360, theme.dpi));
    EXPECT_GE(question.message.height(), 2 * question.font.metrics().tmHeight);
    // The label is exactly as tall as the font measures the text wrapped at the label's width.
    EXPECT_EQ(question.message.height(), question.font.textHeight(question.message.text(), question.message.width()));
}

class QuestionBoxDpiTest : public QuestionBoxTest, public testing::WithParamInterface<int> {};

TEST_P(QuestionBoxDpiTest, LayoutScalesWithTheTheme)
{
    // The lambda ignores the requested DPI and uses the parameter, and applyTheme then lays the
    // box out again at that DPI.
    question.themeFor = [](int) { return UI::lightTheme(GetParam()); };
    ASSERT_TRUE(question.applyTheme());
    const UI::Theme& theme = question.theme;
    const auto& write = *question.verbs[writeVerb];
    const auto& cancel = *question.verbs[cancelVerb];
    EXPECT_EQ(question.iconRect.left, theme.margin);
    EXPECT_EQ(question.iconRect.right - question.iconRect.left, UI::scaleForDpi(32, GetParam()));
    // The Cancel button sits in the bottom-right corner, one margin from the client edges.
    EXPECT_EQ(cancel.right() + theme.margin, question.clientWidth);
    EXPECT_EQ(cancel.bottom() + theme.margin, question.clientHeight);
    // The Write button lies to the left of Cancel, one spacing apart.
    EXPECT_EQ(cancel.x() - write.right(), theme.spacing);
    EXPECT_EQ(write.height(), theme.buttonHeight);
    // The verb's caption fits its button with room on both sides.
    EXPECT_GE(write.width(), question.font.textWidth(write.text()) + 4 * theme.padding);
    EXPECT_GE(write.y(), question.message.bottom() + 2 * theme.margin);
}

INSTANTIATE_TEST_SUITE_P(Dpi, QuestionBoxDpiTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param) + "dpi"; });

}
