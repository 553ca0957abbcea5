/*
 * Creates or borrows GDI fonts, reads their metrics once through a screen DC, and measures text
 * with DrawTextW in calculate-only mode. Created fonts are owned through a shared pointer with
 * deleteFont as its deleter; stock fonts are held without one.
 */
#include "ui/Font.h"

#include "ui/ScreenDC.h"

namespace UI {

namespace {

HFONT createFont(const std::wstring& face, int height)
{
    // A positive height asks for the cell height in pixels.
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (!font) {
        throw L"CreateFontW failed.";
    }
    return font;
}

void deleteFont(HFONT font)
{
    DeleteObject(font);
}

}

Font::Font(const std::wstring& face, int height)
    : Font(Owner(createFont(face, height), deleteFont))
{
}

// If measuring raises, created still owns the font and deletes it.
Font::Font(Owner created)
    : font(created.get())
    , textMetrics(measure(font))
    , owner(std::move(created))
{
}

// No owner is set, so copies share the bare handle and nothing ever deletes it.
Font::Font(HFONT stockFont)
    : font(stockFont)
    , textMetrics(measure(font))
{
}

Font Font::stock(int object)
{
    auto handle = static_cast<HFONT>(GetStockObject(object));
    if (!handle) {
        throw L"GetStockObject failed.";
    }
    return Font(handle);
}

HFONT Font::handle() const
{
    return font;
}

const TEXTMETRICW& Font::metrics() const
{
    return textMetrics;
}

int Font::textWidth(const std::wstring& text) const
{
    return textExtent(text, DT_SINGLELINE, 0).right;
}

int Font::textHeight(const std::wstring& text, int width) const
{
    return textExtent(text, DT_WORDBREAK | DT_NOPREFIX, width).bottom;
}

RECT Font::textExtent(const std::wstring& text, UINT format, int width) const
{
    ScreenDC screen;
    // The rectangle starts at the given width so that DT_WORDBREAK breaks lines there; DT_CALCRECT
    // only measures, widening or lowering the rectangle instead of drawing.
    RECT extent{0, 0, width, 0};
    if (!SelectObject(screen.handle(), font)
        || !DrawTextW(screen.handle(), text.c_str(), static_cast<int>(text.size()), &extent, format | DT_CALCRECT)) {
        // Either failure yields an all-zero rectangle, which textWidth and textHeight pass on as
        // 0.
        return {};
    }
    return extent;
}

TEXTMETRICW Font::measure(HFONT handle)
{
    // The screen DC's saved state puts its previous font back before release.
    ScreenDC screen;
    if (!SelectObject(screen.handle(), handle)) {
        throw L"SelectObject failed.";
    }
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(screen.handle(), &metrics)) {
        throw L"GetTextMetrics failed.";
    }
    return metrics;
}

}
