/*
 * Intercepts MessageBoxW through the import hook and checks each call against the next scripted
 * Step. It then shows the real box with a timeout armed. While the box is up, the CBT hook sees
 * its activation and clicks the pending answer, or ends the box with IDCANCEL when there is no
 * answer or the button is missing. The box, answered and pendingAnswer members carry each call's
 * state from the intercept to the hook.
 */
#include "MessageBoxScript.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Long enough for a slow emulated start, short enough to notice.
constexpr UINT unansweredTimeout = 5000;

MessageBoxScript* active = nullptr;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}

MessageBoxScript::MessageBoxScript()
    : callHook("user32.dll", "MessageBoxW", reinterpret_cast<void*>(&onMessageBox))
    , cbtHook(&onCbt)
{
    active = this;
}

MessageBoxScript::~MessageBoxScript()
{
    active = nullptr;
    // Each step never consumed reports its own failure.
    for (const Step& step : script) {
        ADD_FAILURE() << "no box came saying \"" << narrow(step.box.text) << "\" (" << narrow(step.box.caption) << ")";
    }
}

void MessageBoxScript::expect(const Box& expected, int answer, std::function<void()> whileShown)
{
    script.push_back({expected, answer, std::move(whileShown)});
}

void MessageBoxScript::expectBeginning(const Box& expected, int answer, std::function<void()> whileShown)
{
    script.push_back({expected, answer, std::move(whileShown), false});
}

int WINAPI MessageBoxScript::onMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    MessageBoxScript& self = *active;
    const Box seen{owner, text ? text : L"", caption ? caption : L"", type};
    self.shown.push_back(seen);
    // Cleared first, so an unexpected box gets no answer and is cancelled.
    self.pendingAnswer = 0;
    if (self.script.empty()) {
        ADD_FAILURE() << "unexpected box \"" << narrow(seen.text) << "\" (" << narrow(seen.caption) << ")";
    } else {
        const Step step = self.script.front();
        self.script.pop_front();
        // Steps added by expectBeginning compare only the leading part of the text.
        if (step.wholeText) {
            EXPECT_EQ(seen.text, step.box.text);
        } else {
            EXPECT_TRUE(seen.text.starts_with(step.box.text)) << narrow(seen.text);
        }
        EXPECT_EQ(seen.caption, step.box.caption) << narrow(seen.text);
        EXPECT_EQ(seen.type, step.box.type) << narrow(seen.text);
        EXPECT_EQ(seen.owner, step.box.owner) << narrow(seen.text);
        self.pendingAnswer = step.answer;
        if (step.whileShown) {
            // Runs before the real box is shown, while the program is still inside its call.
            step.whileShown();
        }
    }
    self.box = nullptr;
    // Reset before the real call, so the next dialog activation answers this box.
    self.answered = false;
    // Armed around the real call, which blocks until the box ends, and killed once the call
    // returns.
    const UINT_PTR timer = SetTimer(nullptr, 0, unansweredTimeout, &onTimeout);
    const int result = self.callHook.original<decltype(&MessageBoxW)>()(owner, text, caption, type);
    KillTimer(nullptr, timer);
    self.box = nullptr;
    return result;
}

bool MessageBoxScript::isDialog(HWND window)
{
    wchar_t name[16]{};
    return GetClassNameW(window, name, 16) > 0 && std::wstring(name) == L"#32770";
}

LRESULT CALLBACK MessageBoxScript::onCbt(int code, WPARAM wParam, LPARAM lParam)
{
    if (active && code == HCBT_ACTIVATE) {
        const auto window = reinterpret_cast<HWND>(wParam);
        // The answered flag means only the first dialog activation for a box answers it, so a box
        // that activates again is not clicked twice.
        if (!active->answered && isDialog(window)) {
            active->answer(window);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxScript::answer(HWND dialog)
{
    box = dialog;
    answered = true;
    // A zero answer means no button is looked up, and the box is ended with IDCANCEL.
    const HWND button = pendingAnswer ? GetDlgItem(dialog, pendingAnswer) : nullptr;
    if (pendingAnswer && !button) {
        ADD_FAILURE() << "the box has no button " << pendingAnswer;
    }
    if (button) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(pendingAnswer, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    } else {
        EndDialog(dialog, IDCANCEL);
    }
}

void CALLBACK MessageBoxScript::onTimeout(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    ADD_FAILURE() << "a box stayed unanswered";
    // Falls back to the active window when no box was seen activating; only a window of the dialog
    // class is ended.
    const HWND up = active && active->box ? active->box : GetActiveWindow();
    if (up && isDialog(up)) {
        EndDialog(up, IDCANCEL);
    }
}
