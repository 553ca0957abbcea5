#include "ui/ClientDC.h"

#include "ui/Control.h"

namespace UI {

ClientDC::ClientDC(const Control& control)
    : ClientDC(control.handle())
{
}

ClientDC::ClientDC(HWND control)
    : DC(acquired(GetDC(control), L"GetDC failed."), [control](HDC dc) { ReleaseDC(control, dc); })
    , hwnd(control)
{
}

HWND ClientDC::window() const
{
    return hwnd;
}

}
