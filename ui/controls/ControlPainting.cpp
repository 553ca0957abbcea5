/*
 * Small painting helpers shared by the controls. Each colour goes through the stock DC brush: its
 * colour is set on the DC first, so no brush is created or freed.
 */
#include "ui/controls/ControlPainting.h"

namespace UI::Controls {

HBRUSH dcBrush()
{
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

void fillRect(const DC& dc, const RECT& rect, COLORREF color)
{
    SetDCBrushColor(dc.handle(), color);
    FillRect(dc.handle(), &rect, dcBrush());
}

LRESULT answerColors(WPARAM hdc, const ColorPair& colors)
{
    const DC dc = DC::borrow(reinterpret_cast<HDC>(hdc));
    SetTextColor(dc.handle(), colors.text);
    SetBkColor(dc.handle(), colors.back);
    SetDCBrushColor(dc.handle(), colors.back);
    return reinterpret_cast<LRESULT>(dcBrush());
}

// For example, pure red (255, 0, 0) scores 299 × 255 = 76245, below 128000, so it counts as dark.
bool isDarkColor(COLORREF color)
{
    // Perceived brightness (ITU-R BT.601 weights) below the middle grey.
    return 299 * GetRValue(color) + 587 * GetGValue(color) + 114 * GetBValue(color) < 128 * 1000;
}

void drawFocusRect(const DC& dc, RECT rect, int inset)
{
    InflateRect(&rect, -inset, -inset);
    DrawFocusRect(dc.handle(), &rect);
}

}
