#pragma once

#include "ui/Dialog.h"
#include "ui/IconHandle.h"
#include "ui/controls/Button.h"
#include "ui/controls/Label.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace UI {

// A question whose buttons say what they do ("Write to monitor",
// "Cancel") instead of Yes and No, with the warning icon. The focus starts
// on the safe verb, the one that changes nothing; Enter presses the focused
// button and, with no button focused, the safe one; Esc and the close box
// answer the safe verb too.
class QuestionBox : public Dialog {
public:
    // verbs: the buttons' captions, left to right; safeVerb: the index of
    // the one that changes nothing. Raises what the dialog raises.
    QuestionBox(Window& ownerWindow, const std::wstring& caption, const std::wstring& message,
                const std::vector<std::wstring>& verbs, std::size_t safeVerb);

    // Runs the question; the index of the verb chosen.
    std::size_t ask();

protected:
    void layout() override;
    Control* firstFocus() const override;

    Controls::Label message;
    std::vector<std::unique_ptr<Controls::Button>> verbs;
    std::size_t safeVerb;
    // The warning icon at the theme's DPI, and where it is painted.
    IconHandle icon;
    RECT iconRect{};

private:
    // Raises "LoadImageW failed.".
    void loadIcon(int size);
    // The background, then the icon.
    LRESULT onPaint(WPARAM wParam, LPARAM lParam);
};

}
