#pragma once

#include "ui/DC.h"

#include <memory>

namespace UI {

class Control;

// The painting DC of a WM_PAINT, from BeginPaint; ended with EndPaint, which
// needs the same PAINTSTRUCT, so copies share it.
class PaintDC : public DC {
public:
    // Both raise "BeginPaint failed.".
    explicit PaintDC(const Control& control);
    explicit PaintDC(HWND window);

    HWND window() const;
    const PAINTSTRUCT& paintStruct() const;

private:
    PaintDC(HWND window, std::shared_ptr<PAINTSTRUCT> shared);

    HWND hwnd = nullptr;
    std::shared_ptr<PAINTSTRUCT> paint;
};

}
