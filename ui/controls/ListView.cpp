/*
 * Wraps a report-style list view whose rows, header and border are painted from the theme. The
 * columns are kept in columns, and their widths are scaled with scaleForDpi by the theme's dpi
 * when inserted and again when the dpi changes. The header's custom draw arrives as WM_NOTIFY from
 * the header child. The list's own notices come back from the parent and go to onReflectedNotify,
 * which colours rows and reports selections. The non-client area is shrunk by a ring as wide as
 * the widest text-box border, and that ring is painted here.
 */
#include "ui/controls/ListView.h"

#include "ui/DpiFunctions.h"
#include "ui/Painting.h"
#include "ui/WindowDC.h"
#include "ui/WindowsVersion.h"

#include <uxtheme.h>

#include <algorithm>

namespace UI::Controls {

namespace {

// The list view's class exists only once the common controls are told to
// register it; asking again is harmless.
const wchar_t* listViewClass()
{
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES};
    if (!InitCommonControlsEx(&classes)) {
        throw L"InitCommonControlsEx failed.";
    }
    return WC_LISTVIEWW;
}

constexpr DWORD listStyle = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD listExStyle = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

}

ListView::ListView(const Window& parent)
    : HotTrackingControl(parent, listViewClass(), L"", listStyle)
{
    // The mask and the value are both listExStyle, so only these extended bits are turned on and
    // the others keep their values.
    SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, listExStyle, listExStyle);
    setMessageHandler(WM_NOTIFY, messageHandler(this, &ListView::onNotify));
    setMessageHandler(WM_NCCALCSIZE, messageHandler(this, &ListView::onNcCalcSize));
    setMessageHandler(WM_NCPAINT, messageHandler(this, &ListView::onNcPaint));
    setMessageHandler(WM_SETFOCUS, messageHandler(this, &ListView::onFocusChange));
    setMessageHandler(WM_KILLFOCUS, messageHandler(this, &ListView::onFocusChange));
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again now that the handler is
    // installed, so the ring is reserved from the start.
    refitFrame();
}

bool ListView::setColumns(const std::vector<Column>& newColumns)
{
    // Column 0 is deleted until the list answers FALSE, which happens once no column is left.
    while (SendMessageW(hwnd, LVM_DELETECOLUMN, 0, 0)) {}
    columns = newColumns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = columns[i].caption.data();
        column.cx = scaledWidth(columns[i]);
        column.iSubItem = static_cast<int>(i);
        // LVM_INSERTCOLUMNW returns the new column's index. Any other answer, -1 on failure
        // included, returns false, leaving only the columns before i in the list while columns
        // holds all of newColumns.
        if (SendMessageW(hwnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column)) != static_cast<LRESULT>(i)) {
            return false;
        }
    }
    return true;
}

bool ListView::addRow(const std::vector<std::wstring>& cells)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserting at the current row count appends the row.
    item.iItem = rowCount();
    // The first cell is copied into a mutable string because pszText is a non-const pointer. An
    // empty cells list gives a row with an empty first cell.
    std::wstring first = cells.empty() ? std::wstring() : cells.front();
    item.pszText = first.data();
    const auto row = static_cast<int>(SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) {
        return false;
    }
    // Cells beyond the column count are dropped. A failing cell leaves the row in place with the
    // cells set before it.
    for (std::size_t i = 1; i < cells.size() && i < columns.size(); ++i) {
        std::wstring text = cells[i];
        LVITEMW sub{};
        sub.iSubItem = static_cast<int>(i);
        sub.pszText = text.data();
        if (!SendMessageW(hwnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub))) {
            return false;
        }
    }
    return true;
}

bool ListView::clear()
{
    return SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0) != FALSE;
}

int ListView::rowCount() const
{
    return static_cast<int>(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ListView::cell(int row, int column) const
{
    // A cell longer than this is cut; the lists show names, sizes and dates.
    std::wstring text(260, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = SendMessageW(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // LVM_GETITEMTEXTW answers with the number of characters copied, terminator excluded, so the
    // string is cut to the text.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int ListView::selectedRow() const
{
    // Searching from -1 finds the first selected row; the answer is -1 when none is selected.
    return static_cast<int>(SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool ListView::select(int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // A negative row sends index -1, which clears selection and focus on every row; nothing is
    // then scrolled into view.
    item.state = row < 0 ? 0 : LVIS_SELECTED | LVIS_FOCUSED;
    const WPARAM target = row < 0 ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(row);
    if (!SendMessageW(hwnd, LVM_SETITEMSTATE, target, reinterpret_cast<LPARAM>(&item))) {
        return false;
    }
    return row < 0 || SendMessageW(hwnd, LVM_ENSUREVISIBLE, target, FALSE) != FALSE;
}

bool ListView::setTheme(const Theme& newTheme)
{
    // The base gives the list the dark visual style; its header takes the
    // one made for item views, whose dividers suit a dark background.
    if (isWindows10OrLater()) {
        SetWindowTheme(header(), newTheme.isDark ? L"DarkMode_ItemsView" : nullptr, nullptr);
    }
    // Rows take the combo list's normal colours, so the list matches an open drop-down list.
    const ColorPair& rows = newTheme.comboList.items.normal;
    SendMessageW(hwnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(rows.back));
    SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(rows.back));
    SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(rows.text));
    // Compared before Control::setTheme runs, so the widths below are rescaled only when the dpi
    // differs.
    const bool dpiChanged = newTheme.dpi != theme_.dpi;
    if (!Control::setTheme(newTheme)) {
        return false;
    }
    // The border may have another width at the new DPI.
    refitFrame();
    if (dpiChanged) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(scaledWidth(columns[i]), 0));
        }
    }
    return true;
}

HWND ListView::header() const
{
    return reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
}

int ListView::scaledWidth(const Column& column) const
{
    return scaleForDpi(column.width, theme_.dpi);
}

int ListView::ringWidth() const
{
    int widest = 0;
    // The ring is as wide as the widest border any state draws, so the non-client area keeps one
    // size across states. For example, borders of 1 and 2 pixels give a 2-pixel ring.
    for (const int each : theme_.textBox.borderWidth.values) {
        widest = std::max(widest, each);
    }
    return widest;
}

void ListView::refitFrame() const
{
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ListView::onNotify(WPARAM wParam, LPARAM lParam)
{
    // Two kinds arrive: the header's, sent to the list as its parent, and
    // the list's own, which the parent window hands back here.
    const auto& notice = *reinterpret_cast<const NMHDR*>(lParam);
    if (notice.hwndFrom != header()) {
        return onReflectedNotify(wParam, lParam);
    }
    if (notice.code != NM_CUSTOMDRAW) {
        return forward(WM_NOTIFY, wParam, lParam);
    }
    return paintHeader(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
}

LRESULT ListView::paintHeader(const NMCUSTOMDRAW& draw) const
{
    // The header is painted here whole, so that it looks the same with and
    // without visual styles: each caption on the button face with a divider
    // after it, then the face beyond the last column.
    const DC dc(draw.hdc);
    const BoxStyle& face = theme_.button;
    const ControlState normal = ControlState::Normal;
    if (draw.dwDrawStage == CDDS_PREPAINT) {
        // Asks for one call per column and one after the whole header is painted.
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    }
    if (draw.dwDrawStage == CDDS_POSTPAINT) {
        RECT rest{};
        GetClientRect(header(), &rest);
        RECT last{};
        const auto count = static_cast<int>(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0));
        if (count > 0
            && SendMessageW(header(), HDM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                            reinterpret_cast<LPARAM>(&last))) {
            // With no columns, or when the last column's rectangle cannot be had, the whole header
            // is filled.
            rest.left = last.right;
        }
        fillRect(dc, rest, face.back[normal]);
        return CDRF_DODEFAULT;
    }
    // Columns the header has but columns lacks are left to the default painting.
    if (draw.dwDrawStage != CDDS_ITEMPREPAINT || draw.dwItemSpec >= columns.size()) {
        return CDRF_DODEFAULT;
    }
    RECT item = draw.rc;
    fillRect(dc, item, face.back[normal]);
    // The divider takes the column's last pixels, in the text box's normal border width and
    // colour.
    const int divider = theme_.textBox.borderWidth[normal];
    fillRect(dc, RECT{item.right - divider, item.top, item.right, item.bottom}, theme_.textBox.border[normal]);
    setTextColors(dc, {face.text[normal], face.back[normal]});
    SelectObject(dc.handle(), font_.handle());
    item.left += theme_.padding;
    item.right -= theme_.padding;
    DrawTextW(dc.handle(), columns[draw.dwItemSpec].caption.c_str(), -1, &item,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Skipping the default stops the header from painting over this column.
    return CDRF_SKIPDEFAULT;
}

LRESULT ListView::onReflectedNotify(WPARAM, LPARAM lParam)
{
    const auto& notice = *reinterpret_cast<const NMHDR*>(lParam);
    if (notice.code == NM_CUSTOMDRAW) {
        return paintRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
    }
    if (notice.code == LVN_ITEMCHANGED) {
        const auto& change = *reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a row's selection counts, not its focus or its text.
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)
            && (change.uNewState & LVIS_SELECTED)) {
            // Reported only when a row becomes selected, so clearing the selection sends nothing.
            handleNotification(LVN_ITEMCHANGED);
        }
    }
    return 0;
}

LRESULT ListView::paintRow(NMLVCUSTOMDRAW& draw) const
{
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) {
        return CDRF_DODEFAULT;
    }
    const auto row = static_cast<WPARAM>(draw.nmcd.dwItemSpec);
    const bool selected = SendMessageW(hwnd, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
    const ItemColors& rows = theme_.comboList.items;
    // Disabled takes precedence over selected.
    const ColorPair& pair = !isEnabled() ? rows.disabled : (selected ? rows.selected : rows.normal);
    draw.clrText = pair.text;
    draw.clrTextBk = pair.back;
    // Without the selected mark the list paints the row in the colours set
    // here, not in the system's or the visual style's highlight.
    draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
    // CDRF_NEWFONT tells the list to use the clrText and clrTextBk set above.
    return CDRF_NEWFONT;
}

LRESULT ListView::onNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    // The native procedure computes the client area first, with scroll bars and header. Only when
    // wParam is TRUE is the first rectangle then shrunk by the ring on every side, so a ring of 2
    // turns 200 by 100 into 196 by 96.
    forward(WM_NCCALCSIZE, wParam, lParam);
    if (wParam) {
        RECT& client = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        InflateRect(&client, -ringWidth(), -ringWidth());
    }
    return 0;
}

LRESULT ListView::onNcPaint(WPARAM wParam, LPARAM lParam)
{
    // The native procedure paints the scroll bars; the ring outside them
    // is the toolkit's: the state's border, then the rows' background.
    forward(WM_NCPAINT, wParam, lParam);
    const WindowDC dc(*this);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    // Moved so that the window's top left is the origin, as the window DC expects.
    OffsetRect(&outer, -outer.left, -outer.top);
    RECT inner = outer;
    InflateRect(&inner, -ringWidth(), -ringWidth());
    const ControlState current = state(false);
    const ItemColors& rows = theme_.textBox.colors;
    // The ring's background follows the text box's row colours, with the disabled background when
    // the control is disabled.
    drawFrame(dc, outer, inner, rows.normal.text,
              current == ControlState::Disabled ? rows.disabled.back : rows.normal.back, theme_.textBox.border[current],
              theme_.textBox.borderWidth[current]);
    return 0;
}

}
