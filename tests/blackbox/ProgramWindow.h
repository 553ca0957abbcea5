#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// A window of another process, read and operated the way a user or an
// accessibility tool would: through the messages every window answers.
// Reads are sent with a bounded wait, so a hung program fails the caller
// instead of blocking it. Input is posted, as real input is: a message sent
// from another process is handled inside the program's GetMessageW, which
// then does not return, and a message loop that checks a flag after each
// message would not see what the handler did until the next one arrived.
// Holds no handle of its own: the window belongs to the other process.
class ProgramWindow {
public:
    explicit ProgramWindow(HWND native);

    HWND handle() const;
    DWORD processId() const;
    DWORD threadId() const;
    std::wstring className() const;
    // WM_GETTEXT; empty when the window does not answer in time.
    std::wstring text() const;
    bool isVisible() const;
    bool isEnabled() const;
    HWND owner() const;
    // The rectangle in the client coordinates of the parent window (screen
    // coordinates for a top-level window).
    RECT rectangle() const;

    // A combo box's list lines, through CB_GETLBTEXTLEN and CB_GETLBTEXT as
    // a screen reader reads them; nullopt when one cannot be read.
    std::optional<std::vector<std::wstring>> lines() const;
    // The name Active Accessibility gives the window's client object;
    // nullopt when none can be had.
    std::optional<std::wstring> accessibleName() const;

    // The direct child windows, in z-order (the order of creation).
    std::vector<ProgramWindow> children() const;
    // The first child of that window class (case-insensitive) and text.
    std::optional<ProgramWindow> child(const std::wstring& windowClass, const std::wstring& childText) const;
    std::optional<ProgramWindow> child(const std::wstring& windowClass) const;

    // A message box: its dialog class, and the text of its message, which
    // the system puts in the static control with identifier 0xFFFF.
    bool isMessageBox() const;
    std::wstring messageBoxText() const;
    // Clicks the box's OK button.
    bool answerMessageBox() const;

    // Sends a message that carries no pointer; nullopt when the window does
    // not answer in time.
    std::optional<LRESULT> query(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // BM_CLICK, as a mouse click on a button arrives.
    bool click() const;
    // A key pressed and released on the control that has the keyboard focus
    // in this window's thread, or on this window when none has.
    bool pressKey(UINT virtualKey) const;

private:
    HWND window;
};
