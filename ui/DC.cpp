#include "ui/DC.h"

namespace UI {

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

}
