/*
 * Borrows a control's whole-window device context and returns it with ReleaseDC on that control.
 */
#include "ui/WindowDC.h"

#include "ui/Control.h"

namespace UI {

WindowDC::WindowDC(const Control& control)
    : DC(acquired(GetWindowDC(control.handle()), L"GetWindowDC failed."),
         [window = control.handle()](HDC dc) { ReleaseDC(window, dc); })
{
}

}
