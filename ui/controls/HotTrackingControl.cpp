/*
 * Shared hot tracking: the hot flag, set on the first mouse move and cleared on leave, feeds
 * state(), which subclasses call while painting. Every mouse and focus handler here finishes by
 * passing the message unchanged to the procedure held in originalProc.
 */
#include "ui/controls/HotTrackingControl.h"

namespace UI::Controls {

HotTrackingControl::HotTrackingControl(const Window& parent, const std::wstring& className, const std::wstring& text,
                                       DWORD controlStyle)
    : Control(parent, className, text, controlStyle)
{
}

LRESULT HotTrackingControl::forward(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(originalProc, hwnd, message, wParam, lParam);
}

ControlState HotTrackingControl::state(bool pressed) const
{
    if (!isEnabled()) {
        return ControlState::Disabled;
    }
    if (pressed) {
        return ControlState::Pressed;
    }
    const bool focused = hasFocus();
    if (hot) {
        return focused ? ControlState::HotFocused : ControlState::Hot;
    }
    return focused ? ControlState::Focused : ControlState::Normal;
}

LRESULT HotTrackingControl::onMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (!hot) {
        // One WM_MOUSELEAVE per request; the request is not repeated while hot.
        TRACKMOUSEEVENT tracking{sizeof(tracking), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&tracking);
        // Leaving clears hot, so the next move over the control asks for a new leave notice.
        hot = true;
        redraw();
    }
    return forward(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT HotTrackingControl::onMouseLeave(WPARAM wParam, LPARAM lParam)
{
    hot = false;
    // Subclasses may skip this repaint; ComboBox does so while its list is open.
    if (repaintsWhenLeft()) {
        redraw();
    }
    return forward(WM_MOUSELEAVE, wParam, lParam);
}

LRESULT HotTrackingControl::onFocusChange(WPARAM wParam, LPARAM lParam, UINT message)
{
    redraw();
    return forward(message, wParam, lParam);
}

LRESULT HotTrackingControl::onDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // The double-click is replayed to the control as a press and answered here, not forwarded.
    SendMessageW(hwnd, WM_LBUTTONDOWN, wParam, lParam);
    return 0;
}

bool HotTrackingControl::repaintsWhenLeft() const
{
    return true;
}

}
