#pragma once

#include "ui/QuestionBox.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace UI {

// A question that answers itself with its safe verb when its countdown
// runs out, for a change the user may no longer be able to see to undo:
// its message, told the seconds left, is shown anew every second.
class CountdownQuestion : public QuestionBox {
public:
    // text: the message with the seconds left; tickMilliseconds: how long
    // a second of the countdown lasts, shorter only in tests. Raises what
    // the question raises, and "SetTimer failed.".
    CountdownQuestion(Window& ownerWindow, const std::wstring& caption, std::function<std::wstring(int)> text,
                      const std::vector<std::wstring>& verbs, std::size_t safeVerb, int seconds,
                      UINT tickMilliseconds = 1000);
    ~CountdownQuestion() override;
    CountdownQuestion(const CountdownQuestion&) = delete;
    CountdownQuestion& operator=(const CountdownQuestion&) = delete;

private:
    std::function<std::wstring(int)> textFor;
    int secondsLeft;

    LRESULT onTimer(WPARAM wParam, LPARAM lParam);
};

}
