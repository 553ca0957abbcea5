#include "ui/controls/ComboBox.h"

#include "ui/PaintDC.h"
#include "ui/Painting.h"
#include "ui/WindowDC.h"

#include <algorithm>

namespace UI::Controls {

namespace {

constexpr UINT textFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

}

ComboBox::ComboBox(const Window& parent)
    : HotTrackingControl(parent, L"COMBOBOX", L"",
                         WS_VSCROLL | WS_TABSTOP | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_DROPDOWNLIST)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!GetComboBoxInfo(hwnd, &info)) {
        throw L"GetComboBoxInfo failed.";
    }
    listWindow = info.hwndList;
    setMessageHandler(WM_SETFOCUS, messageHandler(this, &ComboBox::onFocusChange));
    setMessageHandler(WM_KILLFOCUS, messageHandler(this, &ComboBox::onFocusChange));
    setMessageHandler(WM_PAINT, messageHandler(this, &ComboBox::onPaint));
    setMessageHandler(WM_DRAWITEM, messageHandler(this, &ComboBox::onDrawItem));
    setMessageHandler(WM_CTLCOLORLISTBOX, messageHandler(this, &ComboBox::onListColor));
    setMessageHandler(WM_MOUSEMOVE, messageHandler(this, &ComboBox::onMouseMove));
    setMessageHandler(WM_MOUSELEAVE, messageHandler(this, &ComboBox::onMouseLeave));
}

bool ComboBox::setFont(const Font& newFont)
{
    if (SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, newFont.metrics().tmHeight) == CB_ERR) {
        return false;
    }
    return Control::setFont(newFont);
}

bool ComboBox::addItem(const std::wstring& itemText)
{
    // With CBS_HASSTRINGS the native list keeps a copy of the text, which
    // screen readers and other processes read through CB_GETLBTEXT and
    // WM_GETTEXT; the painting draws from itemTexts.
    const LRESULT added = SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemText.c_str()));
    if (added == CB_ERR || added == CB_ERRSPACE) {
        return false;
    }
    itemTexts.push_back(itemText);
    itemColors.push_back(theme_.comboList.items);
    return true;
}

void ComboBox::clear()
{
    if (itemTexts.empty()) {
        return;
    }
    SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
    itemTexts.clear();
    itemColors.clear();
}

bool ComboBox::repaintsWhenLeft() const
{
    // The open list holds the pointer's attention; the field stays pressed.
    return !isDroppedDown();
}

bool ComboBox::isDroppedDown() const
{
    return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

bool ComboBox::isItem(UINT index) const
{
    return index < itemTexts.size();
}

void ComboBox::paintSelectionField() const
{
    // The combo box has no non-client area: window and client coordinates agree.
    const WindowDC dc(*this);
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool dropped = isDroppedDown();
    const ControlState current = state(dropped);
    const BoxStyle& box = theme_.comboBox;
    const RECT inner =
        drawBox(dc, client, box.text[current], box.back[current], box.border[current], box.borderWidth[current]);
    RECT arrowBox = client;
    arrowBox.left = arrowBox.right - theme_.comboArrowWidth;
    drawArrow(dc, arrowBox, box.text[current]);

    const auto selection = static_cast<UINT>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    const std::wstring shown = isItem(selection) ? itemTexts[selection] : std::wstring();
    // The padding on the left is counted from the outer edge, border
    // included; the arrow box has no border before it, so one pixel more
    // leaves the text the same clear gap on both sides.
    RECT textRect = inner;
    textRect.left = theme_.padding;
    textRect.right = arrowBox.left - theme_.padding + 1;
    SelectObject(dc.handle(), font_.handle());
    DrawTextW(dc.handle(), shown.c_str(), -1, &textRect, textFormat);

    if (box.focusRect && hasFocus() && showsFocusCues() && !dropped) {
        // With the inset of one pixel less than the padding, the dotted lines
        // fall in the columns just outside the text on both sides: the one
        // pixel more mirrors the text rectangle's right edge.
        RECT focusArea = client;
        focusArea.right = arrowBox.left + 1;
        drawFocusRect(dc, focusArea, box.focusInset);
    }
}

void ComboBox::drawArrow(const DC& dc, const RECT& arrowBox, COLORREF glyph) const
{
    // Drawn here rather than by the visual style or DrawFrameControl, whose
    // glyphs keep their 96-dpi size: a downward triangle a little under half
    // the box wide (7 by 4 pixels in the 17-pixel box of 96 dpi), one row
    // at a time, in the field's text colour, which every theme sets apart
    // from its face.
    const LONG halfWidth = std::max<LONG>((arrowBox.right - arrowBox.left) * 2 / 9, 1);
    const LONG rows = halfWidth + 1;
    const LONG centreX = (arrowBox.left + arrowBox.right) / 2;
    const LONG top = (arrowBox.top + arrowBox.bottom - rows) / 2;
    for (LONG row = 0; row < rows; ++row) {
        const LONG half = halfWidth - row;
        fillRect(dc, RECT{centreX - half, top + row, centreX + half + 1, top + row + 1}, glyph);
    }
}

void ComboBox::drawListItem(const DRAWITEMSTRUCT& item) const
{
    const DC dc(item.hDC);
    const bool known = isItem(item.itemID);
    const ItemColors& colors = known ? itemColors[item.itemID] : theme_.comboList.items;
    const ColorPair& pair = (item.itemState & ODS_SELECTED) ? colors.selected : colors.normal;
    fillRect(dc, item.rcItem, pair.back);
    setTextColors(dc, pair);
    // The open list sits under the field's left edge with a one-pixel
    // border of its own: one pixel less puts the items' text in the same
    // column as the field's.
    RECT textRect = item.rcItem;
    textRect.left = theme_.padding - 1;
    SelectObject(dc.handle(), font_.handle());
    DrawTextW(dc.handle(), known ? itemTexts[item.itemID].c_str() : L"", -1, &textRect, textFormat);
    const ListStyle& list = theme_.comboList;
    if (list.focusRect && (item.itemState & (ODS_FOCUS | ODS_NOFOCUSRECT)) == ODS_FOCUS) {
        drawFocusRect(dc, item.rcItem, list.focusInset);
    }
}

LRESULT ComboBox::onPaint(WPARAM, LPARAM)
{
    // The painting context only validates the update region; the field is
    // painted whole through the window's DC.
    const PaintDC paint(*this);
    paintSelectionField();
    return 0;
}

LRESULT ComboBox::onDrawItem(WPARAM, LPARAM lParam)
{
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item.itemState & ODS_COMBOBOXEDIT) {
        paintSelectionField();
    } else {
        drawListItem(item);
    }
    return TRUE;
}

LRESULT ComboBox::onListColor(WPARAM wParam, LPARAM)
{
    return answerColors(wParam, theme_.comboList.items.normal);
}

}
