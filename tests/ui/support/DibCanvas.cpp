/*
 * An off-screen drawing surface for UI tests: a 32-bit top-down DIB section selected into its own
 * memory DC, filled with one colour on construction. Tests draw into dc() or copy a window's
 * client area in with captureClient, then read colours back with pixel and filled or save the
 * picture through PngWriter.
 */
#include "DibCanvas.h"

#include "PngWriter.h"

#include <vector>

DibCanvas::DibCanvas(int width, int height, COLORREF fill)
    : memory(CreateCompatibleDC(nullptr))
    , w(width)
    , h(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row, so pixel y sits at bits[y * w + x].
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<std::uint32_t*>(pixels);
    // The DC's original bitmap is kept so the destructor can select it back before deleting ours.
    previous = SelectObject(memory, bitmap);
    // DC_BRUSH paints with the colour set by SetDCBrushColor, so no brush has to be created or
    // freed.
    SetDCBrushColor(memory, fill);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

DibCanvas::~DibCanvas()
{
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void DibCanvas::captureClient(HWND window, DibCanvas& into)
{
    HDC screen = GetDC(window);
    BitBlt(into.memory, 0, 0, into.w, into.h, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
}

HDC DibCanvas::dc() const
{
    return memory;
}

int DibCanvas::width() const
{
    return w;
}

int DibCanvas::height() const
{
    return h;
}

COLORREF DibCanvas::pixel(int x, int y) const
{
    // GDI may still hold drawing in a batch; flushing makes the DIB memory current before it is
    // read.
    GdiFlush();
    const std::uint32_t bgr = bits[y * w + x];
    // The DIB stores 0x00RRGGBB while COLORREF is 0x00BBGGRR, so the bytes are swapped: a stored
    // 0x00FF0000 becomes RGB(255, 0, 0).
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

bool DibCanvas::filled(const RECT& rect, COLORREF color) const
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (pixel(x, y) != color) {
                return false;
            }
        }
    }
    return true;
}

bool DibCanvas::savePng(const std::wstring& path) const
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF color = pixel(x, y);
            rgb.insert(rgb.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
        }
    }
    return PngWriter::write(path, w, h, rgb);
}
