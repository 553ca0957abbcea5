/*
 * Gives a DC for the whole screen, released through the same null window it was obtained with.
 */
#include "ui/ScreenDC.h"

namespace UI {

ScreenDC::ScreenDC()
    : DC(acquired(GetDC(nullptr), L"GetDC failed."), [](HDC dc) { ReleaseDC(nullptr, dc); })
{
}

}
