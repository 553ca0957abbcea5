#include "ui/controls/ComboBox.h"

#include "ui/PaintDC.h"
#include "ui/Painting.h"
#include "ui/WindowDC.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <memory>

namespace UI::Controls {

namespace {

// Visual-style data of one window class, closed when the holder goes.
using ThemeData = std::unique_ptr<void, decltype(&CloseThemeData)>;

ThemeData openThemeData(HWND window, const wchar_t* classList)
{
    return ThemeData(OpenThemeData(window, classList), &CloseThemeData);
}

constexpr UINT textFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

// winuser.h's downward menu arrow (Windows 2000 and later), which MinGW's
// headers lack.
constexpr UINT menuArrowDown = 0x0010;

}

ComboBox::ComboBox(const Window& parent)
    : HotTrackingControl(parent, L"COMBOBOX", L"", WS_VSCROLL | WS_TABSTOP | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST)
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
    // Without CBS_HASSTRINGS the list keeps only the pointer as item data;
    // the text is drawn from itemTexts.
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
    drawArrow(dc, arrowBox, box.back[current]);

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

void ComboBox::drawArrow(const DC& dc, const RECT& arrowBox, COLORREF face) const
{
    // Both glyphs are dark; drawn on the inverted background and inverted
    // back, the glyph ends up light on a dark face. The face decides, not
    // the dark variant alone: high contrast can give the system colours a
    // black face too.
    const bool inverted = isDarkColor(face);
    if (inverted) {
        InvertRect(dc.handle(), &arrowBox);
    }
    if (const ThemeData data = openThemeData(hwnd, L"COMBOBOX")) {
        DrawThemeBackground(data.get(), dc.handle(), CP_DROPDOWNBUTTONRIGHT, CBXSR_NORMAL, &arrowBox, nullptr);
    } else {
        RECT glyph = arrowBox;
        DrawFrameControl(dc.handle(), &glyph, DFC_MENU, menuArrowDown | DFCS_TRANSPARENT);
    }
    if (inverted) {
        InvertRect(dc.handle(), &arrowBox);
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
