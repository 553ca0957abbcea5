#pragma once

#include "ui/Dialog.h"
#include "ui/support/DibCanvas.h"

#include <functional>
#include <memory>
#include <vector>

// Steps a test takes inside a dialog's own loop, one on each tick of a timer
// of the dialog: the loop only returns when the dialog ends. A dialog the
// steps do not end is ended with timedOut a second after the last step.
class DialogScript {
public:
    static constexpr int timedOut = -2;

    DialogScript(UI::Dialog& scripted, std::vector<std::function<void()>> script);
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // A key pressed and released in the window with the focus, as the
    // keyboard delivers it to the loop.
    static void press(WPARAM key);
    // A character typed into the window with the focus; with alt, as the
    // system reports Alt and the key (an access key).
    static void type(wchar_t character, bool alt = false);
    // A dialog's client area, repainted now.
    static std::unique_ptr<DibCanvas> capture(const UI::Dialog& dialog);

private:
    LRESULT onTimer(WPARAM wParam, LPARAM lParam);

    UI::Dialog& dialog;
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    bool inStep = false;
};
