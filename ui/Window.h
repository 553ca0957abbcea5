#pragma once

#include "ui/AcceleratorTable.h"
#include "ui/Handlers.h"
#include "ui/IconHandle.h"
#include "ui/Theme.h"

#include <windows.h>

#include <string>

namespace UI {

// A top-level window with a window class of its own, whose messages are
// answered from three handler maps instead of a hand-written procedure.
// Notifications, owner-draw requests and colour queries of child controls
// are handed back to the UI::Control of the child. Neither copied nor moved:
// the native window holds this object's address.
class Window {
public:
    // Registers className and creates the window hidden at (0, 0) with zero
    // size and the light theme of its DPI. Raises "RegisterClassExW failed."
    // (the name is taken, for instance by another live window) or
    // "CreateWindowExW failed."; "GetDC failed." when its DPI cannot be read.
    // A window with an owner stays above it and goes with it.
    Window(const std::wstring& className, const std::wstring& title, DWORD style, DWORD exStyle,
           Window* ownerWindow = nullptr);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Detaches, destroys the native window and unregisters the class.
    virtual ~Window();

    // Loads both icons of the icon group name of the process module at sizes
    // for dpi and sets them. Raises "LoadImageW failed.".
    bool setIcon(const std::wstring& name);
    // Resizes the window so that its client area is width x height.
    bool setClientSize(int width, int height);
    // Centres the last recorded outer rectangle on the desktop work area.
    bool centerOnWorkArea();
    // Gives the frame the theme's colour mode, keeps the theme and redraws
    // the whole window. The controls are given the theme separately.
    bool setTheme(const Theme& newTheme);

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    // The window this one stays above and goes with; a dialog disables it
    // while it runs. Never owned.
    Window* owner = nullptr;
    // Outer rectangle and client size, as last recorded on a position change.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    // Minimum tracking size reported to the system.
    int minWidth = 0;
    int minHeight = 0;
    std::wstring className;
    std::wstring title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int dpi = 0;
    IconHandle largeIcon;
    IconHandle smallIcon;
    Theme theme;
    // Set, with result, when the window wants the message loop to end.
    bool closed = false;
    int result = 0;
    // Run before the handler; their results are ignored.
    MessageMap messageObservers;
    // Answers the message.
    MessageMap messageHandlers;
    // Command identifiers that arrive without a control (WM_COMMAND with
    // lParam 0), keyed by the low word of wParam.
    CommandMap commandHandlers;
    // Keys that reach commandHandlers from wherever the window's focus is;
    // the message loop that runs the window translates them.
    AcceleratorTable accelerators;

private:
    void registerClass() const;
    void unregisterClass() const;
    void destroyNative() const;
    void setBaseEntries();
    void applyIcon(IconHandle& held, WPARAM kind, const std::wstring& name, int size);

    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Hands a child's message to its control; the default processing when
    // the child has no control or the control has no handler for it.
    LRESULT reflect(HWND child, UINT message, WPARAM wParam, LPARAM lParam) const;

    LRESULT onPaint(WPARAM wParam, LPARAM lParam);
    LRESULT onGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    LRESULT onDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT onNotify(WPARAM wParam, LPARAM lParam);
    LRESULT onCommand(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam, UINT message);
    LRESULT onWindowPosChanged(WPARAM wParam, LPARAM lParam);
    LRESULT onDpiChanged(WPARAM wParam, LPARAM lParam);
};

}
