#include "ui/controls/TextBox.h"

#include "ui/PaintDC.h"
#include "ui/Painting.h"
#include "ui/WindowDC.h"

#include <algorithm>

namespace UI::Controls {

namespace {

// The character TranslateMessage makes of Ctrl+A.
constexpr WPARAM ctrlA = 1;

}

TextBox::TextBox(const Window& parent, const std::wstring& caption, DWORD editStyle)
    : HotTrackingControl(parent, L"EDIT", caption, editStyle)
{
    setMessageHandler(WM_SETFOCUS, messageHandler(this, &TextBox::onFocusChange));
    setMessageHandler(WM_KILLFOCUS, messageHandler(this, &TextBox::onFocusChange));
    setMessageHandler(WM_PAINT, messageHandler(this, &TextBox::onPaint));
    setMessageHandler(WM_NCCALCSIZE, messageHandler(this, &TextBox::onNcCalcSize));
    setMessageHandler(WM_NCPAINT, messageHandler(this, &TextBox::onNcPaint));
    setMessageHandler(WM_GETDLGCODE, messageHandler(this, &TextBox::onGetDlgCode));
    setMessageHandler(WM_CHAR, messageHandler(this, &TextBox::onChar));
    setMessageHandler(WM_CTLCOLOREDIT, messageHandler(this, &TextBox::onControlColor));
    // A read-only edit asks for its colours with WM_CTLCOLORSTATIC.
    setMessageHandler(WM_CTLCOLORSTATIC, messageHandler(this, &TextBox::onControlColor));
    setMessageHandler(WM_MOUSEMOVE, messageHandler(this, &TextBox::onMouseMove));
    setMessageHandler(WM_MOUSELEAVE, messageHandler(this, &TextBox::onMouseLeave));
}

std::wstring TextBox::text() const
{
    const auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    if (copied <= 0) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(copied));
    return buffer;
}

bool TextBox::setText(const std::wstring& newText)
{
    settingText = true;
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newText.c_str()));
    settingText = false;
    return true;
}

bool TextBox::setFont(const Font& newFont)
{
    if (!Control::setFont(newFont)) {
        return false;
    }
    SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // The non-client area of a single line depends on the font's height;
    // without a new size the system would not ask for it again.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool TextBox::handleNotification(std::uint32_t code)
{
    if (settingText && (code == EN_CHANGE || code == EN_UPDATE)) {
        return false;
    }
    return Control::handleNotification(code);
}

RECT TextBox::clientArea(const RECT& window) const
{
    const int height = window.bottom - window.top;
    const int vertical = (style & ES_MULTILINE) ? theme_.padding : (height - font_.metrics().tmHeight) / 2;
    RECT client = window;
    client.left += theme_.padding;
    client.right -= theme_.padding;
    client.top += std::max(vertical, 0);
    client.bottom -= std::max(vertical, 0);
    // Too small a window leaves an empty client area in its middle.
    if (client.right < client.left) {
        client.left = client.right = window.left + (window.right - window.left) / 2;
    }
    if (client.bottom < client.top) {
        client.top = client.bottom = window.top + height / 2;
    }
    return client;
}

ColorPair TextBox::colors() const
{
    return isEnabled() ? theme_.textBox.colors.normal : theme_.textBox.colors.disabled;
}

LRESULT TextBox::onPaint(WPARAM wParam, LPARAM lParam)
{
    if (isEnabled()) {
        return forward(WM_PAINT, wParam, lParam);
    }
    // The native control would draw the text of a disabled box in the
    // system's grey on the system's face, whatever the theme says.
    const PaintDC dc(*this);
    RECT client{};
    GetClientRect(hwnd, &client);
    const ColorPair pair = colors();
    fillRect(dc, client, pair.back);
    setTextColors(dc, pair);
    SelectObject(dc.handle(), font_.handle());
    DrawTextW(dc.handle(), text().c_str(), -1, &client, DT_NOPREFIX);
    return 0;
}

LRESULT TextBox::onNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    forward(WM_NCCALCSIZE, wParam, lParam);
    if (wParam) {
        RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        proposed = clientArea(proposed);
    }
    return 0;
}

LRESULT TextBox::onNcPaint(WPARAM, LPARAM)
{
    // Nothing here invalidates the window: a frame invalidated while it is
    // being painted asks for the next WM_NCPAINT at once, for ever.
    const WindowDC dc(*this);
    RECT window{};
    GetWindowRect(hwnd, &window);
    const RECT outer{0, 0, window.right - window.left, window.bottom - window.top};
    const ControlState current = state(false);
    const ColorPair pair = colors();
    drawFrame(dc, outer, clientArea(outer), pair.text, pair.back, theme_.textBox.border[current],
              theme_.textBox.borderWidth[current]);
    return 0;
}

LRESULT TextBox::onGetDlgCode(WPARAM wParam, LPARAM lParam)
{
    // A multi-line edit asks for every key; without Tab the dialog-message
    // check moves the focus on.
    if (wParam == VK_TAB) {
        return 0;
    }
    return forward(WM_GETDLGCODE, wParam, lParam);
}

LRESULT TextBox::onChar(WPARAM wParam, LPARAM lParam)
{
    if (wParam == ctrlA) {
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        return 0;
    }
    return forward(WM_CHAR, wParam, lParam);
}

LRESULT TextBox::onControlColor(WPARAM wParam, LPARAM)
{
    return answerColors(wParam, colors());
}

}
