/*
 * Paints a static control's caption in a colour pair picked from the theme through a pointer to
 * member. The same class therefore serves plain labels and Field's reason. colors() chooses the
 * normal or disabled pair, and both the owner-draw handler and the colour query use it.
 */
#include "ui/controls/Label.h"

#include "ui/ClientDC.h"
#include "ui/Painting.h"

namespace UI::Controls {

Label::Label(const Window& parent, const std::wstring& caption, std::uint32_t textFormat,
             ItemColors Theme::*themeColors)
    : Control(parent, L"STATIC", caption, SS_OWNERDRAW)
    , format(textFormat)
    , colorsEntry(themeColors)
{
    setMessageHandler(WM_DRAWITEM, messageHandler(this, &Label::onDrawItem));
    setMessageHandler(WM_CTLCOLORSTATIC, messageHandler(this, &Label::onControlColor));
}

const ColorPair& Label::colors() const
{
    // colorsEntry is applied to the current theme_ on each call, so a new theme shows at the next
    // paint.
    const ItemColors& entry = theme_.*colorsEntry;
    return isEnabled() ? entry.normal : entry.disabled;
}

LRESULT Label::onDrawItem(WPARAM, LPARAM)
{
    // Painted through a DC of its own: the whole client area, whatever
    // clipping the request's DC carries.
    const ClientDC dc(*this);
    RECT client{};
    GetClientRect(hwnd, &client);
    const ColorPair& pair = colors();
    fillRect(dc, client, pair.back);
    setTextColors(dc, pair);
    SelectObject(dc.handle(), font_.handle());
    DrawTextW(dc.handle(), text_.c_str(), -1, &client, format);
    return TRUE;
}

LRESULT Label::onControlColor(WPARAM wParam, LPARAM)
{
    return answerColors(wParam, colors());
}

}
