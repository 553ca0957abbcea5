#pragma once

#include "ui/controls/HotTrackingControl.h"

namespace UI::Controls {

// A push button painted entirely from the theme: an owner-drawn "BUTTON"
// whose native control still supplies the keyboard and mouse behaviour and
// the click (BN_CLICKED, through the notification handlers). Enter clicks
// the focused button, and a double-click counts as two clicks.
class Button : public HotTrackingControl {
public:
    // Raises "CreateWindowExW failed.".
    Button(const Window& parent, const std::wstring& caption);

private:
    LRESULT onDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT onGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT onKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam);
};

}
