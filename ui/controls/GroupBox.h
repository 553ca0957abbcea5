#pragma once

#include "ui/Control.h"

namespace UI::Controls {

// A titled frame around a group of sibling controls: a "BUTTON" of style
// BS_GROUPBOX painted from the theme. Its geometry is that of the frame: the
// window reaches half a font height above it, so that the frame's top line
// runs through the middle of the caption.
class GroupBox : public Control {
public:
    // Raises "CreateWindowExW failed.".
    GroupBox(const Window& parent, const std::wstring& caption);

    // Places the frame's top left corner; the window goes half a line higher.
    bool move(int newX, int newY) override;
    // Sizes the frame; the window is half a line taller.
    bool resize(int newWidth, int newHeight) override;
    // Keeps the frame where it is; the window follows the new half line.
    bool setFont(const Font& newFont) override;

private:
    int halfLine() const;

    LRESULT onPaint(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam);
};

}
