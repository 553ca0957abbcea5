#pragma once

#include "ui/Font.h"
#include "ui/Handlers.h"
#include "ui/Theme.h"

#include <windows.h>

#include <string>

namespace UI {

class Window;

// The base of every child control. One object owns one native control of a
// system class, subclassed so that every message meets the object's handler
// maps first and reaches the native procedure only when no handler answers
// it; the parent window hands the control's notifications, owner-draw
// requests and colour queries back to the same maps. Neither copied nor
// moved: the native window holds this object's address.
class Control {
public:
    // Creates the native control visible at (0, 0) with zero size, child
    // identifier 0, the stock system font and a copy of the parent's theme.
    // Raises "CreateWindowExW failed.", "GetStockObject failed.",
    // "SelectObject failed." or "GetTextMetrics failed.".
    Control(const Window& parent, const std::wstring& className, const std::wstring& text, DWORD style);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    // Detaches and destroys the native control.
    virtual ~Control();

    virtual HWND handle() const;
    // Geometry as last set through move and resize, not the native window's.
    virtual int x() const;
    virtual int y() const;
    virtual int width() const;
    virtual int height() const;
    virtual int right() const;
    virtual int bottom() const;
    // On failure the recorded geometry stays as it was.
    virtual bool move(int newX, int newY);
    virtual bool resize(int newWidth, int newHeight);
    // Resizes through the virtual resize so that the right and bottom edges
    // land on the given parent coordinates.
    virtual bool resizeTo(int newRight, int newBottom);
    virtual std::wstring text() const;
    // False, keeping the text, when the native control refuses it.
    virtual bool setText(const std::wstring& newText);
    virtual Font font() const;
    virtual bool setFont(const Font& newFont);
    // Invalidates the whole window, frame included.
    virtual bool redraw();
    virtual Theme theme() const;
    // Gives the native control the theme's colour mode, keeps the theme and redraws.
    virtual bool setTheme(const Theme& newTheme);
    virtual bool isEnabled() const;
    virtual bool enable();
    virtual bool disable();
    virtual bool hasFocus() const;
    // False while the UI state hides focus rectangles.
    virtual bool showsFocusCues() const;
    virtual bool focus();
    virtual bool suspendRedraw();
    virtual bool resumeRedraw();
    virtual bool setMessageObserver(UINT message, MessageHandler handler);
    virtual bool setMessageHandler(UINT message, MessageHandler handler);
    // code: the notification code in the high word of WM_COMMAND's wParam.
    virtual bool setNotificationHandler(std::uint32_t code, CommandHandler handler);
    // Runs the observer, then the handler, whose answer goes to result;
    // false, leaving result alone, when there is no handler.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual bool handleNotification(std::uint32_t code);

    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The control a native window belongs to: only a window subclassed by
    // this toolkit and attached holds one. Null otherwise, also for null.
    static Control* attachedTo(HWND window);

protected:
    HWND hwnd = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::wstring text_;
    // As given at creation, without WS_CHILD | WS_VISIBLE.
    DWORD style = 0;
    DWORD exStyle = 0;
    Font font_;
    Theme theme_;
    MessageMap messageObservers;
    MessageMap messageHandlers;
    CommandMap notificationHandlers;
    // The native control's procedure, for handlers that pass a message on.
    WNDPROC originalProc = nullptr;

private:
    static Control* userData(HWND window);
    void detach() const;
};

}
