#pragma once

#include "ui/controls/Label.h"
#include "ui/controls/TextBox.h"

#include <string>

namespace UI::Controls {

// A single-line editable value with room beside it for the reason it was
// refused: a text box and, to its right, a label in the theme's reason
// colours. The reason is words, so that it reads without the colour. The
// box is a tab stop; the reason is not.
class Field {
public:
    // Raises "CreateWindowExW failed.".
    explicit Field(const Window& parent);

    // The value as the box holds it now.
    std::wstring value() const;
    // Runs no change handler of the box.
    bool setValue(const std::wstring& newValue);
    // Shows why the value is refused beside the box.
    bool refuse(const std::wstring& why);
    // Takes the reason away.
    bool accept();
    bool isRefused() const;

    // The box at (x, y), boxWidth wide, and the reason after it, spacing
    // apart and reasonWidth wide; both one control high.
    bool place(int x, int y, int boxWidth, int reasonWidth);
    bool setFont(const Font& font);
    bool setTheme(const Theme& theme);

    TextBox box;
    Label reason;
};

}
