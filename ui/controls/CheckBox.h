#pragma once

#include "ui/DC.h"
#include "ui/controls/HotTrackingControl.h"

namespace UI::Controls {

// A check box painted entirely from the theme: a square with a mark, and
// its caption beside it. An owner-drawn "BUTTON" keeps no check state of
// its own, so this control keeps it; the native control still supplies the
// mouse, Space and the access key, each of which toggles the state before
// the BN_CLICKED handler runs.
class CheckBox : public HotTrackingControl {
public:
    // Raises "CreateWindowExW failed.".
    CheckBox(const Window& parent, const std::wstring& caption);

    bool isChecked() const;
    // Runs no handler: only the user's changes are reported.
    bool setChecked(bool newChecked);
    bool handleNotification(std::uint32_t code) override;

protected:
    bool checked = false;

private:
    // The square, at the left and centred vertically in the client area.
    RECT squareIn(const RECT& client) const;
    void drawMark(const DC& dc, const RECT& square, COLORREF color) const;

    LRESULT onDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam);
};

}
