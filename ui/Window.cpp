/*
 * Wraps a top-level window registered under a class of its own and routes each message, through
 * the static windowProc, to the object whose address the window keeps in GWLP_USERDATA. dispatch
 * consults the observer and handler maps filled at construction and otherwise falls back to
 * DefWindowProcW. Drawing, notification, colour and command messages from children are reflected
 * to the Control attached to the child. The observers keep the recorded position, size and DPI
 * current, and centerOnWorkArea and setIcon read them.
 */
#include "ui/Window.h"

#include "ui/Control.h"
#include "ui/DarkMode.h"
#include "ui/DpiFunctions.h"
#include "ui/PaintDC.h"
#include "ui/Painting.h"
#include "ui/PendingFailure.h"
#include "ui/WindowsVersion.h"

#include <dwmapi.h>

#include <initializer_list>

namespace UI {

namespace {

// Windows 10 draws the title-bar icon at 24 pixels at 96 dpi; older
// versions at 32. Above 192 dpi the 256-pixel image is the nearest one.
constexpr int largeIconBase = 24;
constexpr int largeIconBaseBeforeWindows10 = 32;
constexpr int smallIconBase = 16;
constexpr int largestScaledIconDpi = 192;
constexpr int largestIcon = 256;
// DWMWA_USE_IMMERSIVE_DARK_MODE; builds before Windows 10 20H1 knew it as 19.
constexpr DWORD immersiveDarkMode = 20;
constexpr DWORD immersiveDarkModeBefore20H1 = 19;

HINSTANCE processModule()
{
    return GetModuleHandleW(nullptr);
}

}

Window::Window(const std::wstring& name, const std::wstring& caption, DWORD windowStyle, DWORD extendedStyle,
               Window* ownerWindow)
    : owner(ownerWindow)
    , className(name)
    , title(caption)
    , style(windowStyle)
    , exStyle(extendedStyle)
{
    // Registered first because CreateWindowExW finds the class by name; a taken name raises before
    // any window exists.
    registerClass();
    hwnd = CreateWindowExW(exStyle, className.c_str(), title.c_str(), style, 0, 0, 0, 0, owner ? owner->hwnd : nullptr,
                           nullptr, processModule(), nullptr);
    if (!hwnd) {
        // Without this the class name would stay registered, and the next Window of the same name
        // would fail to register.
        unregisterClass();
        throw L"CreateWindowExW failed.";
    }
    try {
        dpi = windowDpi(hwnd);
        theme = lightTheme(dpi);
        setBaseEntries();
    } catch (...) {
        // A failure after creation removes both the window and the class, so a failed constructor
        // leaves nothing registered.
        destroyNative();
        throw;
    }
    // Attached last: the creation messages above went to DefWindowProcW.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Window::~Window()
{
    // Detached first: the messages of the destruction find no object.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    destroyNative();
}

void Window::registerClass() const
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = processModule();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className.c_str();
    // No background brush: WM_PAINT paints the background in the theme's colour.
    if (!RegisterClassExW(&windowClass)) {
        throw L"RegisterClassExW failed.";
    }
}

void Window::unregisterClass() const
{
    UnregisterClassW(className.c_str(), processModule());
}

void Window::destroyNative() const
{
    DestroyWindow(hwnd);
    unregisterClass();
}

// Handlers answer a message; the two observers only record position and DPI, so a handler later
// put into messageHandlers for the same message does not displace them.
void Window::setBaseEntries()
{
    messageHandlers[WM_PAINT] = messageHandler(this, &Window::onPaint);
    messageHandlers[WM_GETMINMAXINFO] = messageHandler(this, &Window::onGetMinMaxInfo);
    messageHandlers[WM_DRAWITEM] = messageHandler(this, &Window::onDrawItem);
    messageHandlers[WM_NOTIFY] = messageHandler(this, &Window::onNotify);
    messageHandlers[WM_COMMAND] = messageHandler(this, &Window::onCommand);
    for (const UINT message :
         std::initializer_list<UINT>{WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC}) {
        messageHandlers[message] = messageHandler(this, &Window::onControlColor);
    }
    messageObservers[WM_WINDOWPOSCHANGED] = messageHandler(this, &Window::onWindowPosChanged);
    messageObservers[WM_DPICHANGED] = messageHandler(this, &Window::onDpiChanged);
}

bool Window::setIcon(const std::wstring& name)
{
    const int largeBase = isWindows10OrLater() ? largeIconBase : largeIconBaseBeforeWindows10;
    // Above 192 dpi the large icon is 256 pixels whatever the base; at or below it, this Windows
    // version's base is scaled, and the small icon is always scaled.
    const int largeSize = dpi > largestScaledIconDpi ? largestIcon : scaleForDpi(largeBase, dpi);
    applyIcon(largeIcon, ICON_BIG, name, largeSize);
    applyIcon(smallIcon, ICON_SMALL, name, scaleForDpi(smallIconBase, dpi));
    return true;
}

void Window::applyIcon(IconHandle& held, WPARAM kind, const std::wstring& name, int size)
{
    IconHandle icon(
        static_cast<HICON>(LoadImageW(processModule(), name.c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    // Raised before WM_SETICON, so on failure the window and held keep the previous icon; a failed
    // large icon also leaves the small one unchanged.
    if (!icon) {
        throw L"LoadImageW failed.";
    }
    SendMessageW(hwnd, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon.get()));
    // The window no longer uses the previous icon; its last holder destroys it.
    held = icon;
}

bool Window::setClientSize(int clientAreaWidth, int clientAreaHeight)
{
    RECT outer{0, 0, clientAreaWidth, clientAreaHeight};
    // The client rectangle grows by the frame of this style at this DPI, so left and top turn
    // negative and the width is taken as right minus left.
    if (!dpiFunctions().adjustWindowRect(outer, style, exStyle, dpi)) {
        return false;
    }
    return SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::centerOnWorkArea()
{
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        return false;
    }
    // Integer division truncates toward zero, also for a window larger than
    // the work area.
    const int left = work.left + (work.right - work.left - width) / 2;
    // With a work area 1080 high at top 0 and a recorded height of 600, top is 240; width and
    // height stay 0 until a position change is first recorded.
    const int top = work.top + (work.bottom - work.top - height) / 2;
    return SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::setTheme(const Theme& newTheme)
{
    // Before Windows 10 only the theme is kept; the frame's colour mode is left as it is.
    if (isWindows10OrLater()) {
        darkMode().setAppMode(newTheme.isDark ? DarkMode::forceDark : DarkMode::forceLight);
        const BOOL dark = newTheme.isDark;
        // When the current attribute number is refused, the older build's number is tried; the
        // result of the second attempt is not checked.
        if (FAILED(DwmSetWindowAttribute(hwnd, immersiveDarkMode, &dark, sizeof(dark)))) {
            DwmSetWindowAttribute(hwnd, immersiveDarkModeBefore20H1, &dark, sizeof(dark));
        }
    }
    theme = newTheme;
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

LRESULT CALLBACK Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before the constructor attaches the object and after the destructor detaches it, so
    // those messages get the default processing.
    auto* attached = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!attached) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return attached->dispatch(message, wParam, lParam);
    } catch (...) {
        // The exception is not let out into the system's message dispatch; it is kept as the
        // pending failure and the message is answered with 0.
        keepPendingFailure(std::current_exception());
        return 0;
    }
}

LRESULT Window::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    // When runHandlers reports the message answered, its answer is returned; otherwise
    // DefWindowProcW processes it.
    if (runHandlers(messageObservers, messageHandlers, message, wParam, lParam, answer)) {
        return answer;
    }
    return defaultProcessing(message, wParam, lParam);
}

LRESULT Window::defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Window::reflect(HWND child, UINT message, WPARAM wParam, LPARAM lParam) const
{
    LRESULT answer = 0;
    if (Control* control = Control::attachedTo(child);
        control && control->handleMessage(message, wParam, lParam, answer)) {
        return answer;
    }
    return defaultProcessing(message, wParam, lParam);
}

LRESULT Window::onPaint(WPARAM, LPARAM)
{
    PaintDC paint(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The whole client area is filled in the theme's window colour, which replaces the class
    // background brush.
    fillRect(paint, client, theme.windowColor);
    return 0;
}

LRESULT Window::onGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {minWidth, minHeight};
    return 0;
}

LRESULT Window::onDrawItem(WPARAM wParam, LPARAM lParam)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    return reflect(item ? item->hwndItem : nullptr, WM_DRAWITEM, wParam, lParam);
}

LRESULT Window::onNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return reflect(header ? header->hwndFrom : nullptr, WM_NOTIFY, wParam, lParam);
}

LRESULT Window::onControlColor(WPARAM wParam, LPARAM lParam, UINT message)
{
    return reflect(reinterpret_cast<HWND>(lParam), message, wParam, lParam);
}

LRESULT Window::onCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0) {
        Control* control = Control::attachedTo(reinterpret_cast<HWND>(lParam));
        // The notification code is the high word of wParam; a control that does not claim it gets
        // the default processing.
        if (control && control->handleNotification(HIWORD(wParam))) {
            return 0;
        }
        return defaultProcessing(WM_COMMAND, wParam, lParam);
    }
    // Menus, accelerators and the dialog manager (IDOK, IDCANCEL) send no control.
    auto command = commandHandlers.find(LOWORD(wParam));
    if (command == commandHandlers.end()) {
        return defaultProcessing(WM_COMMAND, wParam, lParam);
    }
    // The handler runs on a copy, so it is unaffected if it changes commandHandlers while it runs,
    // even by erasing its own entry.
    CommandHandler(command->second)();
    return 0;
}

LRESULT Window::onWindowPosChanged(WPARAM wParam, LPARAM lParam)
{
    RECT outer{};
    RECT client{};
    // The fields keep their previous values when either query fails; client.right and
    // client.bottom are the size because a client rectangle starts at 0.
    if (GetWindowRect(hwnd, &outer) && GetClientRect(hwnd, &client)) {
        x = outer.left;
        y = outer.top;
        width = outer.right - outer.left;
        height = outer.bottom - outer.top;
        clientWidth = client.right;
        clientHeight = client.bottom;
    }
    return DefWindowProcW(hwnd, WM_WINDOWPOSCHANGED, wParam, lParam);
}

LRESULT Window::onDpiChanged(WPARAM, LPARAM)
{
    // Read the way construction read it, so that both always agree.
    dpi = windowDpi(hwnd);
    return 0;
}

}
