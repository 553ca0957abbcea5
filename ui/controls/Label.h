#pragma once

#include "ui/Control.h"

#include <cstdint>

namespace UI::Controls {

// Text painted from the theme: an owner-drawn "STATIC". By default one line
// at the left, centred vertically, in the label colours; a '&' in it names
// the access key of the field after it.
class Label : public Control {
public:
    // format: as DrawTextW takes it; colors: the theme's pairs to paint in.
    // Raises "CreateWindowExW failed.".
    Label(const Window& parent, const std::wstring& caption, std::uint32_t textFormat = DT_VCENTER | DT_SINGLELINE,
          ItemColors Theme::*themeColors = &Theme::label);

protected:
    // The DrawTextW format of the text.
    std::uint32_t format;
    ItemColors Theme::*colorsEntry;

private:
    const ColorPair& colors() const;

    // Raises "GetDC failed.".
    LRESULT onDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam);
};

}
