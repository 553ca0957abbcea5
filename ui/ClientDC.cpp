/*
 * Acquires a control's client DC and releases it against that same window.
 */
#include "ui/ClientDC.h"

#include "ui/Control.h"

namespace UI {

ClientDC::ClientDC(const Control& control)
    : DC(acquired(GetDC(control.handle()), L"GetDC failed."),
         [window = control.handle()](HDC dc) { ReleaseDC(window, dc); })
{
}

}
