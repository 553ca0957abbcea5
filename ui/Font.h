#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace UI {

// A font with its text metrics, measured once when the font is made.
// Copies share the font; the last holder of a created font deletes it.
// A stock font is shared without a use count and never deleted.
class Font {
public:
    // A normal-weight font whose cell is height pixels tall.
    // Raises "CreateFontW failed.", "SelectObject failed." or "GetTextMetrics failed.".
    Font(const std::wstring& face, int height);

    // A stock object (GetStockObject) with its metrics. Raises
    // "GetStockObject failed.", "SelectObject failed." or "GetTextMetrics failed.".
    static Font stock(int object);

    HFONT handle() const;
    const TEXTMETRICW& metrics() const;
    // Width of one line of text as the controls draw it, an access key's
    // '&' left out; 0 when it cannot be measured.
    int textWidth(const std::wstring& text) const;
    // Height of text broken into lines no wider than width, '&' shown as
    // it is; 0 when it cannot be measured.
    int textHeight(const std::wstring& text, int width) const;

private:
    using Owner = std::shared_ptr<std::remove_pointer_t<HFONT>>;

    explicit Font(Owner created);
    explicit Font(HFONT stockFont);

    // Metrics of a font as selected into a screen DC; raises on failure,
    // after which the caller's owner (if any) deletes the font.
    static TEXTMETRICW measure(HFONT font);
    // The rectangle DrawTextW would fill from (0, 0) with the format, lines
    // broken at width when the format asks for it.
    RECT textExtent(const std::wstring& text, UINT format, int width) const;

    HFONT font = nullptr;
    TEXTMETRICW textMetrics{};
    Owner owner;
};

}
