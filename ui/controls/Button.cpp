#include "ui/controls/Button.h"

#include "ui/Painting.h"

namespace UI::Controls {

Button::Button(const Window& parent, const std::wstring& caption)
    : HotTrackingControl(parent, L"BUTTON", caption, WS_TABSTOP | BS_OWNERDRAW)
{
    setMessageHandler(WM_DRAWITEM, messageHandler(this, &Button::onDrawItem));
    setMessageHandler(WM_GETDLGCODE, messageHandler(this, &Button::onGetDlgCode));
    setMessageHandler(WM_KEYDOWN, messageHandler(this, &Button::onKeyDown));
    setMessageHandler(WM_CTLCOLORBTN, messageHandler(this, &Button::onControlColor));
    setMessageHandler(WM_MOUSEMOVE, messageHandler(this, &Button::onMouseMove));
    setMessageHandler(WM_LBUTTONDBLCLK, messageHandler(this, &Button::onDoubleClick));
    setMessageHandler(WM_MOUSELEAVE, messageHandler(this, &Button::onMouseLeave));
}

LRESULT Button::onDrawItem(WPARAM, LPARAM lParam)
{
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const DC dc(item.hDC);
    // The focus comes from the window with the keyboard focus, not from
    // ODS_FOCUS, so that every repaint agrees with hasFocus().
    const ControlState current = state((item.itemState & ODS_SELECTED) != 0);
    const BoxStyle& box = theme_.button;
    RECT inner =
        drawBox(dc, item.rcItem, box.text[current], box.back[current], box.border[current], box.borderWidth[current]);
    SelectObject(dc.handle(), font_.handle());
    DrawTextW(dc.handle(), text_.c_str(), -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (box.focusRect && hasFocus() && showsFocusCues()) {
        drawFocusRect(dc, item.rcItem, box.focusInset);
    }
    return TRUE;
}

LRESULT Button::onGetDlgCode(WPARAM wParam, LPARAM lParam)
{
    // Asking for Enter makes the dialog-message check hand the key to the
    // focused button instead of turning it into IDOK.
    if (wParam == VK_RETURN) {
        return DLGC_WANTALLKEYS;
    }
    return forward(WM_GETDLGCODE, wParam, lParam);
}

LRESULT Button::onKeyDown(WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_RETURN) {
        handleNotification(BN_CLICKED);
        return 0;
    }
    return forward(WM_KEYDOWN, wParam, lParam);
}

LRESULT Button::onControlColor(WPARAM wParam, LPARAM)
{
    return answerBrush(wParam, theme_.windowColor);
}

}
