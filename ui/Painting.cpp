/*
 * Builds boxes and frames from two primitives, a solid fill and a four-strip ring, and answers
 * WM_CTLCOLOR queries with a brush whose colour is kept on the queried DC.
 */
#include "ui/Painting.h"

namespace UI {

namespace {

// The stock DC brush, in the given colour.
HBRUSH dcBrush(HDC hdc, COLORREF color)
{
    SetDCBrushColor(hdc, color);
    // The stock brush is not created per call, so nothing here deletes it; the colour stays set on
    // the DC until the next call changes it.
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

RECT shrunk(const RECT& outer, int width)
{
    RECT inner = outer;
    // Negative inflation moves every edge inward: {0,0,80,23} shrunk by 1 gives {1,1,79,22}.
    InflateRect(&inner, -width, -width);
    return inner;
}

}

void fillRect(const DC& dc, const RECT& rect, COLORREF color)
{
    FillRect(dc.handle(), &rect, dcBrush(dc.handle(), color));
}

void fillFrame(const DC& dc, const RECT& outer, const RECT& inner, COLORREF color)
{
    // Top and bottom strips span the full width and the side strips only inner's height, so no
    // pixel is filled twice: outer {0,0,10,10} with inner {1,1,9,9} gives {0,0,10,1}, {0,1,1,9},
    // {9,1,10,9} and {0,9,10,10}.
    const RECT strips[] = {
        {outer.left, outer.top, outer.right, inner.top},
        {outer.left, inner.top, inner.left, inner.bottom},
        {inner.right, inner.top, outer.right, inner.bottom},
        {outer.left, inner.bottom, outer.right, outer.bottom},
    };
    const HBRUSH brush = dcBrush(dc.handle(), color);
    for (const RECT& strip : strips) {
        FillRect(dc.handle(), &strip, brush);
    }
}

void setTextColors(const DC& dc, const ColorPair& colors)
{
    SetTextColor(dc.handle(), colors.text);
    SetBkColor(dc.handle(), colors.back);
}

RECT drawBox(const DC& dc, const RECT& outer, COLORREF textColor, COLORREF backColor, COLORREF borderColor,
             int borderWidth)
{
    const RECT interior = shrunk(outer, borderWidth);
    fillFrame(dc, outer, interior, borderColor);
    fillRect(dc, interior, backColor);
    setTextColors(dc, {textColor, backColor});
    return interior;
}

RECT drawFrame(const DC& dc, const RECT& outer, const RECT& inner, COLORREF textColor, COLORREF backColor,
               COLORREF borderColor, int borderWidth)
{
    const RECT middle = shrunk(outer, borderWidth);
    fillFrame(dc, outer, middle, borderColor);
    // The second ring runs from the border's inside edge to inner, so the two rings meet without
    // overlap and inner stays untouched.
    fillFrame(dc, middle, inner, backColor);
    setTextColors(dc, {textColor, backColor});
    return inner;
}

LRESULT answerBrush(WPARAM hdc, COLORREF color)
{
    return reinterpret_cast<LRESULT>(dcBrush(reinterpret_cast<HDC>(hdc), color));
}

LRESULT answerColors(WPARAM hdc, const ColorPair& colors)
{
    setTextColors(DC::borrow(reinterpret_cast<HDC>(hdc)), colors);
    return answerBrush(hdc, colors.back);
}

void drawFocusRect(const DC& dc, RECT rect, int inset)
{
    InflateRect(&rect, -inset, -inset);
    DrawFocusRect(dc.handle(), &rect);
}

}
