#pragma once

#include "ui/Control.h"
#include "ui/ControlState.h"

namespace UI::Controls {

// The base of the controls that look different while the mouse pointer is
// over them (hot) and that hand most messages on to the native control
// after their own work.
class HotTrackingControl : public Control {
protected:
    HotTrackingControl(const Window& parent, const std::wstring& className, const std::wstring& text, DWORD style);

    // Hands a message unchanged to the native control and returns its answer.
    LRESULT forward(UINT message, WPARAM wParam, LPARAM lParam);

    // The visual state, tested from the top: disabled, pressed (a pushed
    // button, an open list), hot and focused, hot, focused, normal.
    ControlState state(bool pressed) const;

    // WM_MOUSEMOVE: the first move over the control marks it hot and asks
    // for one WM_MOUSELEAVE. Forwarded.
    LRESULT onMouseMove(WPARAM wParam, LPARAM lParam);
    // WM_MOUSELEAVE: clears the mark. Forwarded.
    LRESULT onMouseLeave(WPARAM wParam, LPARAM lParam);
    // WM_SETFOCUS, WM_KILLFOCUS: repaints the whole control in its new
    // state, frame included. Forwarded.
    LRESULT onFocusChange(WPARAM wParam, LPARAM lParam, UINT message);

    // WM_LBUTTONDBLCLK of an owner-drawn button: the native control reports
    // a double-click as BN_DOUBLECLICKED and no press; as a press, the
    // second click of a quick pair is reported like the first.
    LRESULT onDoubleClick(WPARAM wParam, LPARAM lParam);

    // Whether losing the pointer repaints the control.
    virtual bool repaintsWhenLeft() const;

    // The mouse pointer is over the control.
    bool hot = false;
};

}
