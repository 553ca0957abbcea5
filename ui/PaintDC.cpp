/*
 * Wraps BeginPaint and EndPaint around one PAINTSTRUCT shared by all copies.
 */
#include "ui/PaintDC.h"

#include "ui/Control.h"

namespace UI {

PaintDC::PaintDC(const Control& control)
    : PaintDC(control.handle())
{
}

PaintDC::PaintDC(HWND painted)
    : PaintDC(painted, std::make_shared<PAINTSTRUCT>())
{
}

// The base is built first, so BeginPaint and the lambda's copy of shared both get the structure
// before the member takes it by move.
PaintDC::PaintDC(HWND painted, std::shared_ptr<PAINTSTRUCT> shared)
    : DC(acquired(BeginPaint(painted, shared.get()), L"BeginPaint failed."),
         [painted, shared](HDC) { EndPaint(painted, shared.get()); })
    , hwnd(painted)
    , paint(std::move(shared))
{
}

HWND PaintDC::window() const
{
    return hwnd;
}

const PAINTSTRUCT& PaintDC::paintStruct() const
{
    return *paint;
}

}
