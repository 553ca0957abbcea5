#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A 32-bit top-down DIB selected into a memory DC of its own: something to
// draw on and read the pixels back from.
class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF fill);
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
    ~DibCanvas();

    // The client area of a window as it is on the screen now.
    static void captureClient(HWND window, DibCanvas& into);

    HDC dc() const;
    int width() const;
    int height() const;
    COLORREF pixel(int x, int y) const;
    // True when every pixel of the rectangle has the colour.
    bool filled(const RECT& rect, COLORREF color) const;
    bool savePng(const std::wstring& path) const;

private:
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint32_t* bits = nullptr;
    int w = 0;
    int h = 0;
};
