#include "ui/DC.h"

namespace UI {

namespace {

HBRUSH dcBrush()
{
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

RECT shrunk(const RECT& outer, int width)
{
    RECT inner = outer;
    InflateRect(&inner, -width, -width);
    return inner;
}

}

DC::DC(HDC dc)
    : DC(dc, Release())
{
}

DC::DC(HDC dc, Release release)
    : hdc(dc)
    , savedState(SaveDC(dc))
{
    // Should allocating the lease fail, shared_ptr runs the deleter at once,
    // so the DC is still restored and released.
    lease.reset(dc, [state = savedState, giveBack = std::move(release)](HDC held) {
        RestoreDC(held, state);
        if (giveBack) {
            giveBack(held);
        }
    });
}

DC::DC(HDC dc, Borrowed)
    : hdc(dc)
{
}

HDC DC::acquired(HDC dc, const wchar_t* failure)
{
    if (!dc) {
        throw failure;
    }
    return dc;
}

DC DC::borrow(HDC dc)
{
    return DC(dc, Borrowed());
}

HDC DC::handle() const
{
    return hdc;
}

bool DC::fillFrame(const RECT& outer, const RECT& inner, HBRUSH brush) const
{
    const RECT strips[] = {
        {outer.left, outer.top, outer.right, inner.top},
        {outer.left, inner.top, inner.left, inner.bottom},
        {inner.right, inner.top, outer.right, inner.bottom},
        {outer.left, inner.bottom, outer.right, outer.bottom},
    };
    for (const RECT& strip : strips) {
        FillRect(hdc, &strip, brush);
    }
    return true;
}

RECT drawBox(const DC& dc, const RECT& outer, COLORREF textColor, COLORREF backColor, COLORREF borderColor,
             int borderWidth)
{
    SetDCBrushColor(dc.handle(), borderColor);
    RECT interior = shrunk(outer, borderWidth);
    dc.fillFrame(outer, interior, dcBrush());
    SetDCBrushColor(dc.handle(), backColor);
    FillRect(dc.handle(), &interior, dcBrush());
    SetTextColor(dc.handle(), textColor);
    SetBkColor(dc.handle(), backColor);
    return interior;
}

RECT drawFrame(const DC& dc, const RECT& outer, const RECT& inner, COLORREF textColor, COLORREF backColor,
               COLORREF borderColor, int borderWidth)
{
    SetDCBrushColor(dc.handle(), borderColor);
    RECT middle = shrunk(outer, borderWidth);
    dc.fillFrame(outer, middle, dcBrush());
    SetDCBrushColor(dc.handle(), backColor);
    dc.fillFrame(middle, inner, dcBrush());
    SetTextColor(dc.handle(), textColor);
    SetBkColor(dc.handle(), backColor);
    return inner;
}

}
