#include "ui/Dialog.h"

#include "ui/PendingFailure.h"

#include <algorithm>
#include <initializer_list>

namespace UI {

namespace {

// A caption and a close box, no sizing border, no icon: the dialog sizes
// itself around its controls.
constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD dialogExStyle = WS_EX_DLGMODALFRAME;

// The owner disabled and the dialog shown for as long as this lives. The
// owner is enabled before the dialog hides: while no window of the program
// is enabled, Windows would activate another program's window.
class ModalSession {
public:
    explicit ModalSession(const Window& modal)
        : dialog(modal)
    {
        if (dialog.owner) {
            EnableWindow(dialog.owner->hwnd, FALSE);
        }
        ShowWindow(dialog.hwnd, SW_SHOW);
    }
    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;
    ~ModalSession()
    {
        if (dialog.owner) {
            EnableWindow(dialog.owner->hwnd, TRUE);
        }
        ShowWindow(dialog.hwnd, SW_HIDE);
    }

private:
    const Window& dialog;
};

}

Dialog::Dialog(Window& ownerWindow, const std::wstring& name, const std::wstring& caption)
    : Window(name, caption, dialogStyle, dialogExStyle, &ownerWindow)
    , themeFor([](int forDpi) { return selectTheme(forDpi); })
    , font(theme.fontFace, theme.fontHeight)
{
    messageHandlers[WM_NEXTDLGCTL] = messageHandler(this, &Dialog::onNextControl);
    messageHandlers[WM_CLOSE] = messageHandler(this, &Dialog::onCloseRequest);
    messageHandlers[WM_DPICHANGED] = messageHandler(this, &Dialog::onDpiChanged);
    for (const UINT message : std::initializer_list<UINT>{WM_SYSCOLORCHANGE, WM_THEMECHANGED, WM_SETTINGCHANGE}) {
        messageHandlers[message] = messageHandler(this, &Dialog::onAppearanceChange);
    }
    commandHandlers[IDOK] = commandHandler(this, &Dialog::onEnter);
    commandHandlers[IDCANCEL] = commandHandler(this, &Dialog::onEscape);
}

int Dialog::run()
{
    applyTheme();
    centerOnOwner();
    closed = false;
    result = dismissed;
    const ModalSession session(*this);
    if (Control* start = firstFocus()) {
        start->focus();
    }
    MSG message{};
    while (!closed) {
        const BOOL retrieved = GetMessageW(&message, nullptr, 0, 0);
        if (retrieved == -1) {
            throw L"GetMessageW failed.";
        }
        if (retrieved == 0) {
            // The loop outside ends on it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            return dismissed;
        }
        if (!IsDialogMessageW(hwnd, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        raisePendingFailure();
    }
    return result;
}

void Dialog::end(int answer)
{
    result = answer;
    closed = true;
}

bool Dialog::applyTheme()
{
    const Theme selected = themeFor(dpi);
    setTheme(selected);
    font = Font(selected.fontFace, selected.fontHeight);
    for (Control* control : controls) {
        control->setTheme(selected);
        control->setFont(font);
    }
    layout();
    return true;
}

void Dialog::adopt(Control& control)
{
    controls.push_back(&control);
}

void Dialog::adoptAnswer(Controls::Button& button, int answer)
{
    adopt(button);
    button.setNotificationHandler(BN_CLICKED, [this, answer] { end(answer); });
}

int Dialog::buttonWidth(const Controls::Button& button) const
{
    return std::max(theme.buttonWidth, font.textWidth(button.text()) + 4 * theme.padding);
}

int Dialog::placeButtons(const std::vector<Controls::Button*>& buttons, int right, int top)
{
    int left = right;
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
        const int wide = buttonWidth(**button);
        left -= wide;
        (*button)->move(left, top);
        (*button)->resize(wide, theme.buttonHeight);
        left -= theme.spacing;
    }
    return left + theme.spacing;
}

Control* Dialog::firstFocus() const
{
    const HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    for (Control* control : controls) {
        if (control->handle() == first) {
            return control;
        }
    }
    return nullptr;
}

bool Dialog::centerOnOwner()
{
    RECT area{};
    if (!owner || !GetWindowRect(owner->hwnd, &area)) {
        return centerOnWorkArea();
    }
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    return SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::press(Controls::Button* button)
{
    if (button && button->isEnabled()) {
        button->handleNotification(BN_CLICKED);
    }
}

void Dialog::onEnter()
{
    press(defaultButton);
}

void Dialog::onEscape()
{
    if (!cancelButton) {
        end(dismissed);
        return;
    }
    press(cancelButton);
}

LRESULT Dialog::onNextControl(WPARAM wParam, LPARAM lParam)
{
    // The dialog manager moves the focus this way for a label's access key;
    // only the system's own dialog class would answer it otherwise. wParam
    // is the control itself when lParam says so, else the direction.
    const HWND target =
        LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
    if (!target) {
        return 0;
    }
    SetFocus(target);
    // As in the system's dialogs, a field reached from the keyboard has its
    // text selected, so that typing replaces it.
    if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(target, EM_SETSEL, 0, -1);
    }
    return 0;
}

LRESULT Dialog::onCloseRequest(WPARAM, LPARAM)
{
    // The default processing would destroy the window under the loop.
    onEscape();
    return 0;
}

LRESULT Dialog::onDpiChanged(WPARAM, LPARAM)
{
    // The base's observer has read the new DPI already; the dialog keeps
    // its top-left corner and fits itself around the new layout.
    applyTheme();
    return 0;
}

LRESULT Dialog::onAppearanceChange(WPARAM, LPARAM lParam, UINT message)
{
    if (appearanceChanged(message, lParam)) {
        applyTheme();
    }
    return 0;
}

}
