#include "ui/Control.h"

#include "ui/PendingFailure.h"
#include "ui/Window.h"
#include "ui/WindowsVersion.h"

#include <uxtheme.h>

#include <utility>

namespace UI {

Control::Control(const Window& parent, const std::wstring& className, const std::wstring& text, DWORD controlStyle)
    : text_(text)
    , style(controlStyle)
    , font_(Font::stock(SYSTEM_FONT))
    , theme_(parent.theme)
{
    // The font is measured before the window exists, so that nothing can
    // raise once it does. The native control uses this font until it is
    // given another, so no WM_SETFONT is sent. Nothing routes by child
    // identifier, so every control has 0.
    hwnd = CreateWindowExW(exStyle, className.c_str(), text.c_str(), style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                           parent.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
        throw L"CreateWindowExW failed.";
    }
    originalProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc)));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Control::~Control()
{
    detach();
    DestroyWindow(hwnd);
}

void Control::detach() const
{
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // The messages of the destruction go to the native procedure, so the
    // native control frees what it keeps; none reaches this object.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc));
}

HWND Control::handle() const
{
    return hwnd;
}

int Control::x() const
{
    return x_;
}

int Control::y() const
{
    return y_;
}

int Control::width() const
{
    return width_;
}

int Control::height() const
{
    return height_;
}

int Control::right() const
{
    return x_ + width_;
}

int Control::bottom() const
{
    return y_ + height_;
}

bool Control::move(int newX, int newY)
{
    if (!SetWindowPos(hwnd, nullptr, newX, newY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return false;
    }
    x_ = newX;
    y_ = newY;
    return true;
}

bool Control::resize(int newWidth, int newHeight)
{
    if (!SetWindowPos(hwnd, nullptr, 0, 0, newWidth, newHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return false;
    }
    width_ = newWidth;
    height_ = newHeight;
    return true;
}

bool Control::resizeTo(int newRight, int newBottom)
{
    return resize(newRight - x_, newBottom - y_);
}

std::wstring Control::text() const
{
    return text_;
}

bool Control::setText(const std::wstring& newText)
{
    // Owner-drawn controls paint the stored text, and the native control
    // repaints while it takes the new one: it must be stored by then.
    std::wstring previous = std::exchange(text_, newText);
    if (SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newText.c_str())) != TRUE) {
        text_ = std::move(previous);
        return false;
    }
    return true;
}

Font Control::font() const
{
    return font_;
}

bool Control::setFont(const Font& newFont)
{
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(newFont.handle()), TRUE);
    // The previous font is deleted here if this was its last holder.
    font_ = newFont;
    return true;
}

bool Control::redraw()
{
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

Theme Control::theme() const
{
    return theme_;
}

bool Control::setTheme(const Theme& newTheme)
{
    // The named visual style exists only from Windows 10 on; no style name
    // returns the control to the default one.
    if (isWindows10OrLater()) {
        SetWindowTheme(handle(), newTheme.isDark ? L"DarkMode_Explorer" : nullptr, nullptr);
    }
    theme_ = newTheme;
    return redraw();
}

bool Control::isEnabled() const
{
    return IsWindowEnabled(hwnd);
}

bool Control::enable()
{
    EnableWindow(hwnd, TRUE);
    return true;
}

bool Control::disable()
{
    EnableWindow(hwnd, FALSE);
    return true;
}

bool Control::hasFocus() const
{
    return GetFocus() == hwnd;
}

bool Control::showsFocusCues() const
{
    return (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

bool Control::focus()
{
    SetFocus(hwnd);
    return true;
}

bool Control::suspendRedraw()
{
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    return true;
}

bool Control::resumeRedraw()
{
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    return redraw();
}

bool Control::setMessageObserver(UINT message, MessageHandler handler)
{
    messageObservers[message] = std::move(handler);
    return true;
}

bool Control::setMessageHandler(UINT message, MessageHandler handler)
{
    messageHandlers[message] = std::move(handler);
    return true;
}

bool Control::setNotificationHandler(std::uint32_t code, CommandHandler handler)
{
    notificationHandlers[code] = std::move(handler);
    return true;
}

bool Control::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    return runHandlers(messageObservers, messageHandlers, message, wParam, lParam, result);
}

bool Control::handleNotification(std::uint32_t code)
{
    auto handler = notificationHandlers.find(code);
    if (handler == notificationHandlers.end()) {
        return false;
    }
    CommandHandler(handler->second)();
    return true;
}

LRESULT CALLBACK Control::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reached through this procedure, the window is one of ours even if
    // something has subclassed it on top since.
    Control* control = userData(window);
    if (!control) {
        // Without the object the native procedure is out of reach.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        LRESULT result = 0;
        if (control->handleMessage(message, wParam, lParam, result)) {
            return result;
        }
        return CallWindowProcW(control->originalProc, window, message, wParam, lParam);
    } catch (...) {
        keepPendingFailure(std::current_exception());
        return 0;
    }
}

Control* Control::attachedTo(HWND window)
{
    // Only the toolkit's subclassed windows keep a Control in their user
    // data; any other child may keep something else there.
    if (!window || GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&subclassProc)) {
        return nullptr;
    }
    return userData(window);
}

Control* Control::userData(HWND window)
{
    return reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}
