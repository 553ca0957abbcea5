/*
 * Counts a question box down by timer ticks, refreshing its message on each tick, and ends it with
 * the safe verb when the count reaches zero.
 */
#include "ui/CountdownQuestion.h"

#include <utility>

namespace UI {

namespace {

constexpr UINT_PTR countdownTimer = 1;

}

CountdownQuestion::CountdownQuestion(Window& ownerWindow, const std::wstring& caption,
                                     std::function<std::wstring(int)> text, const std::vector<std::wstring>& captions,
                                     std::size_t safe, int seconds, UINT tickMilliseconds)
    : QuestionBox(ownerWindow, caption, text(seconds), captions, safe)
    , textFor(std::move(text))
    , secondsLeft(seconds)
{
    messageHandlers[WM_TIMER] = messageHandler(this, &CountdownQuestion::onTimer);
    if (!SetTimer(hwnd, countdownTimer, tickMilliseconds, nullptr)) {
        throw L"SetTimer failed.";
    }
}

CountdownQuestion::~CountdownQuestion()
{
    KillTimer(hwnd, countdownTimer);
}

LRESULT CountdownQuestion::onTimer(WPARAM wParam, LPARAM)
{
    // Ticks from other timers, and ticks that arrive after the count has reached zero, are
    // ignored.
    if (wParam != countdownTimer || secondsLeft <= 0) {
        return 0;
    }
    --secondsLeft;
    // With seconds 3, the third tick reaches zero, stops the timer and answers with safeVerb's
    // index instead of showing 0.
    if (secondsLeft == 0) {
        KillTimer(hwnd, countdownTimer);
        end(static_cast<int>(safeVerb));
        return 0;
    }
    message.setText(textFor(secondsLeft));
    message.redraw();
    return 0;
}

}
