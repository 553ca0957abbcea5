/*
 * Runs a countdown question against scripted input and checks both the answer it gives when time
 * runs out and the answer a user picks in time. OpenCountdown exposes the protected message, so
 * the script can read the text shown at each look. secondsLeft builds that text from the number of
 * seconds that remain.
 */
#include "ui/CountdownQuestion.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/DialogScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class OpenCountdown : public UI::CountdownQuestion {
public:
    using CountdownQuestion::CountdownQuestion;
    using QuestionBox::message;
};

std::wstring secondsLeft(int seconds)
{
    return std::to_wstring(seconds) + L" seconds left.";
}

class CountdownQuestionTest : public ControlsTest {};

// A second lasts 150 ms here; the script looks at the message every 60 ms.
TEST_F(CountdownQuestionTest, CountsDownInItsMessageAndAnswersTheSafeVerbWhenTheTimeIsUp)
{
    // With a 150 ms second and a 3-second count, time runs out after about 450 ms. Forty looks at
    // 60 ms span about 2400 ms, so the script outlasts the question.
    OpenCountdown question(window, L"Override", secondsLeft, {L"Keep", L"Revert"}, 1, 3, 150);
    std::vector<std::wstring> shown;
    std::vector<std::function<void()>> looks(40, [&] { shown.push_back(question.message.text()); });
    const DialogScript script(question, looks);

    // Answers 1 when time runs out.
    EXPECT_EQ(question.ask(), 1u);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), L"3 seconds left.");
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"2 seconds left."), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"1 seconds left."), shown.end());
    // The question ends when the count reaches zero, so a zero is never shown.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), L"0 seconds left."), shown.end());
    // Fewer looks than scripted shows that the question closed itself before the script ran out.
    EXPECT_LT(shown.size(), looks.size()) << "the question ended itself before the script did";
}

TEST_F(CountdownQuestionTest, TheOtherVerbChosenInTimeIsTheAnswer)
{
    OpenCountdown question(window, L"Override", secondsLeft, {L"Keep", L"Revert"}, 1, 3, 150);
    // Tab moves to the other verb and Enter chooses it, so the answer is 0 and not the timeout's
    // 1.
    const DialogScript script(question, {[] { DialogScript::press(VK_TAB); }, [] { DialogScript::press(VK_RETURN); }});
    EXPECT_EQ(question.ask(), 0u);
}

} // namespace
