#include "ui/controls/CheckBox.h"

#include "ui/Painting.h"

#include <algorithm>

namespace UI::Controls {

CheckBox::CheckBox(const Window& parent, const std::wstring& caption)
    : HotTrackingControl(parent, L"BUTTON", caption, WS_TABSTOP | BS_OWNERDRAW)
{
    setMessageHandler(WM_DRAWITEM, messageHandler(this, &CheckBox::onDrawItem));
    setMessageHandler(WM_CTLCOLORBTN, messageHandler(this, &CheckBox::onControlColor));
    setMessageHandler(WM_MOUSEMOVE, messageHandler(this, &CheckBox::onMouseMove));
    setMessageHandler(WM_LBUTTONDBLCLK, messageHandler(this, &CheckBox::onDoubleClick));
    setMessageHandler(WM_MOUSELEAVE, messageHandler(this, &CheckBox::onMouseLeave));
}

bool CheckBox::isChecked() const
{
    return checked;
}

bool CheckBox::setChecked(bool newChecked)
{
    checked = newChecked;
    return redraw();
}

bool CheckBox::handleNotification(std::uint32_t code)
{
    // The state changes before the handlers run, so that they read the new one.
    if (code == BN_CLICKED) {
        setChecked(!checked);
    }
    return HotTrackingControl::handleNotification(code) || code == BN_CLICKED;
}

RECT CheckBox::squareIn(const RECT& client) const
{
    const int size = theme_.checkBoxSize;
    const LONG top = (client.top + client.bottom - size) / 2;
    return {client.left, top, client.left + size, top + size};
}

void CheckBox::drawMark(const DC& dc, const RECT& square, COLORREF color) const
{
    // A tick drawn column by column, so that it scales with the square as a
    // glyph of a font would not: a short stroke down to a third of the way
    // across, then a long one up to the right, each as thick as two border
    // widths.
    const int border = theme_.checkBox.borderWidth[ControlState::Normal];
    RECT area = square;
    InflateRect(&area, -3 * border, -3 * border);
    const LONG across = area.right - area.left;
    const LONG tall = area.bottom - area.top;
    if (across < 3 || tall < 3) {
        return;
    }
    const LONG thickness = 2 * border;
    const LONG corner = across / 3;
    for (LONG column = 0; column < across; ++column) {
        const LONG rise =
            column <= corner ? corner - column : (column - corner) * (tall - thickness) / (across - corner);
        const LONG bottom = area.bottom - std::min(rise, tall - thickness);
        fillRect(dc, RECT{area.left + column, bottom - thickness, area.left + column + 1, bottom}, color);
    }
}

LRESULT CheckBox::onDrawItem(WPARAM, LPARAM lParam)
{
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const DC dc(item.hDC);
    const ControlState current = state((item.itemState & ODS_SELECTED) != 0);
    const BoxStyle& box = theme_.checkBox;
    fillRect(dc, item.rcItem, theme_.windowColor);
    const RECT square = squareIn(item.rcItem);
    drawBox(dc, square, box.text[current], box.back[current], box.border[current], box.borderWidth[current]);
    if (checked) {
        drawMark(dc, square, box.text[current]);
    }
    const ColorPair& caption = current == ControlState::Disabled ? theme_.label.disabled : theme_.label.normal;
    setTextColors(dc, caption);
    SelectObject(dc.handle(), font_.handle());
    RECT text = item.rcItem;
    text.left = square.right + theme_.spacing;
    RECT measured = text;
    DrawTextW(dc.handle(), text_.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    DrawTextW(dc.handle(), text_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
    if (box.focusRect && hasFocus() && showsFocusCues()) {
        // Around the caption alone, one pixel clear of its letters.
        const LONG top = (text.top + text.bottom - (measured.bottom - measured.top)) / 2;
        const RECT around{text.left - 1, top - 1, std::min(measured.right + 1, item.rcItem.right),
                          top + (measured.bottom - measured.top) + 1};
        drawFocusRect(dc, around, box.focusInset);
    }
    return TRUE;
}

LRESULT CheckBox::onControlColor(WPARAM wParam, LPARAM)
{
    return answerBrush(wParam, theme_.windowColor);
}

}
