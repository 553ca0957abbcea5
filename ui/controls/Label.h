#pragma once

#include "ui/Control.h"

#include <cstdint>

namespace UI::Controls {

// One line of text painted from the theme: an owner-drawn "STATIC".
class Label : public Control {
public:
    // Raises "CreateWindowExW failed.".
    Label(const Window& parent, const std::wstring& caption);

protected:
    // The DrawTextW format of the text: at the left, centred vertically.
    std::uint32_t format = DT_VCENTER | DT_SINGLELINE;

private:
    const ColorPair& colors() const;

    // Raises "GetDC failed.".
    LRESULT onDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam);
};

}
