#include "DialogScript.h"

namespace {

constexpr UINT_PTR scriptTimer = 0x5C;
constexpr UINT tick = 60;
// Ticks after the last step before the dialog is ended for the test.
constexpr std::size_t graceTicks = 1000 / tick;
// WM_SYSCHAR's context code: Alt was down.
constexpr LPARAM altDown = LPARAM{1} << 29;

}

DialogScript::DialogScript(UI::Dialog& scripted, std::vector<std::function<void()>> script)
    : dialog(scripted)
    , steps(std::move(script))
{
    dialog.messageObservers[WM_TIMER] = UI::messageHandler(this, &DialogScript::onTimer);
    SetTimer(dialog.hwnd, scriptTimer, tick, nullptr);
}

void DialogScript::press(WPARAM key)
{
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // Repeat count 1, key down before, being released.
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void DialogScript::type(wchar_t character, bool alt)
{
    PostMessageW(GetFocus(), alt ? WM_SYSCHAR : WM_CHAR, character, alt ? altDown | 1 : 1);
}

std::unique_ptr<DibCanvas> DialogScript::capture(const UI::Dialog& shown)
{
    RedrawWindow(shown.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(shown.hwnd, &client);
    auto shot = std::make_unique<DibCanvas>(client.right, client.bottom, RGB(255, 0, 255));
    DibCanvas::captureClient(shown.hwnd, *shot);
    return shot;
}

LRESULT DialogScript::onTimer(WPARAM wParam, LPARAM)
{
    if (wParam != scriptTimer) {
        return 0;
    }
    // A step that brings up a box of its own runs the box's loop, where
    // the timer goes on ticking: the next step waits for this one to end.
    if (inStep) {
        return 0;
    }
    if (next < steps.size()) {
        inStep = true;
        steps[next++]();
        inStep = false;
    } else if (++next > steps.size() + graceTicks) {
        KillTimer(dialog.hwnd, scriptTimer);
        dialog.end(timedOut);
    }
    return 0;
}
