#include "ui/WindowDC.h"

#include "ui/Control.h"

namespace UI {

WindowDC::WindowDC(const Control& control)
    : WindowDC(control.handle())
{
}

WindowDC::WindowDC(HWND control)
    : DC(acquired(GetWindowDC(control), L"GetWindowDC failed."), [control](HDC dc) { ReleaseDC(control, dc); })
    , hwnd(control)
{
}

HWND WindowDC::window() const
{
    return hwnd;
}

}
