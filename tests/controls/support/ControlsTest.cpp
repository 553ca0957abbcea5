/*
 * Gives each controls test a top-level window of fixed client size, centred on the work area and
 * brought to the foreground, plus helpers that let queued Win32 messages run, lay out controls,
 * point the mouse at them and read back what was painted. Every waiting helper alternates
 * pumpSlice, which handles at most messagesPerSlice queued messages, with a sleep of sliceTime
 * milliseconds. Captures first force a full repaint, then let the resulting messages run, and only
 * then copy the client area into a DibCanvas.
 */
#include "ControlsTest.h"

#include "ui/support/UiTestSupport.h"

namespace {

constexpr int clientWidth = 480;
constexpr int clientHeight = 320;
constexpr int sliceTime = 10;
// A window that keeps invalidating itself would keep an unbounded pump busy
// for ever; a bounded one lets the test see and report it.
constexpr int messagesPerSlice = 500;

// Handles what is waiting, up to the bound; dialog, if given, gets the
// dialog-message check first.
void pumpSlice(HWND dialog)
{
    MSG message{};
    // PeekMessageW with no window takes any message of the thread, so the loop ends when the queue
    // is empty or the bound is hit, whichever comes first; messages left over wait for the next
    // slice.
    for (int handled = 0; handled < messagesPerSlice && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++handled) {
        // When IsDialogMessageW handles the message it must not also be dispatched, or Tab and
        // Enter would reach the control a second time as ordinary keys.
        if (!dialog || !IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}

// Members are built in their declaration order, window before uiFont, so window.theme already
// exists when the font reads its face and height.
ControlsTest::ControlsTest()
    : window(uniqueClassName(), L"Controls", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0)
    , uiFont(window.theme.fontFace, window.theme.fontHeight)
{
    // The pointer is moved to the screen corner before the window is shown, so the centred window
    // does not come up under it.
    parkPointer();
    window.setClientSize(clientWidth, clientHeight);
    window.centerOnWorkArea();
    ShowWindow(window.hwnd, SW_SHOW);
    SetForegroundWindow(window.hwnd);
    // The result is ignored: if the window has not reached the foreground after about a second,
    // construction simply goes on.
    settleUntil([this] { return GetForegroundWindow() == window.hwnd; });
}

void ControlsTest::settle(int milliseconds)
{
    // For example, settle(100) sleeps ten times and pumps eleven times, counting the final pump;
    // settle(0) pumps once and does not sleep.
    for (int waited = 0; waited < milliseconds; waited += sliceTime) {
        pumpSlice(nullptr);
        Sleep(sliceTime);
    }
    pumpSlice(nullptr);
}

bool ControlsTest::settleUntil(const std::function<bool()>& condition)
{
    // The condition is checked before every slice, so one that already holds costs no pumping;
    // otherwise at most 100 slices of 10 ms run.
    for (int waited = 0; waited < 1000 && !condition(); waited += sliceTime) {
        pumpSlice(nullptr);
        Sleep(sliceTime);
    }
    return condition();
}

void ControlsTest::pumpDialog(int milliseconds)
{
    // The comparison is <=, so pumpDialog(100) runs eleven slices, and each is followed by a sleep
    // rather than a closing pump.
    for (int waited = 0; waited <= milliseconds; waited += sliceTime) {
        pumpSlice(window.hwnd);
        Sleep(sliceTime);
    }
}

void ControlsTest::place(UI::Control& control, int x, int y, int width, int height)
{
    // An ASSERT failure inside this void helper only returns from place; the calling test
    // continues unless it checks for a fatal failure.
    ASSERT_TRUE(control.setFont(uiFont));
    ASSERT_TRUE(control.move(x, y));
    ASSERT_TRUE(control.resize(width, height));
}

RECT ControlsTest::rectOf(const UI::Control& control) const
{
    RECT rect{};
    GetWindowRect(control.handle(), &rect);
    // RECT is laid out as two POINTs, so both corners go from screen into client coordinates; e.g.
    // client origin at screen (300,200) and control at (310,220)-(410,245) give (10,20)-(110,45).
    MapWindowPoints(nullptr, window.hwnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ControlsTest::pointAt(const UI::Control& control) const
{
    RECT rect{};
    GetWindowRect(control.handle(), &rect);
    // The middle is computed in screen coordinates, with integer division rounding down.
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ControlsTest::parkPointer()
{
    SetCursorPos(0, 0);
}

std::unique_ptr<DibCanvas> ControlsTest::capture()
{
    RedrawWindow(window.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // RDW_UPDATENOW paints synchronously; the short settle then handles the messages that painting
    // posted.
    settle(50);
    return captureAsShown();
}

std::unique_ptr<DibCanvas> ControlsTest::captureAsShown() const
{
    RECT client{};
    GetClientRect(window.hwnd, &client);
    // A client rectangle always starts at (0,0), so right and bottom are the width and height.
    auto shot = std::make_unique<DibCanvas>(client.right, client.bottom, RGB(255, 0, 255));
    DibCanvas::captureClient(window.hwnd, *shot);
    return shot;
}
