#include "app/MainLoop.h"

#include "main_window/MainWindow.h"
#include "ui/PendingFailure.h"

#include <windows.h>

namespace {

// Disables the window's owner, if it has one, for as long as this lives
// and the loop has not ended another way.
class OwnerLock {
public:
    explicit OwnerLock(const UI::Window& window)
        : owner(window.owner)
    {
        if (owner) {
            EnableWindow(owner->hwnd, FALSE);
        }
    }
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    void release() const
    {
        if (owner) {
            EnableWindow(owner->hwnd, TRUE);
        }
    }

private:
    const UI::Window* owner;
};

}

int runMainLoop(std::unique_ptr<DisplayList> displays, std::shared_ptr<MonitorKeyStore> monitorKeys)
{
    int exitCode = 0;
    {
        MainWindow window(*displays);
        window.setMonitorKeys(std::move(monitorKeys));
        exitCode = runMessageLoop(window);
    }
    displays.reset();
    return exitCode;
}

int runMessageLoop(UI::Window& window)
{
    window.closed = false;
    const OwnerLock ownerLock(window);
    MSG message{};
    for (;;) {
        const BOOL retrieved = GetMessageW(&message, nullptr, 0, 0);
        if (retrieved == -1) {
            return -1;
        }
        if (retrieved == 0) {
            return static_cast<int>(message.wParam);
        }
        // Tab and the arrow keys move among the controls, Esc cancels: in
        // the window the message is for, the loop's own or a modeless one
        // it owns. The loop's own window takes its shortcut keys first; a
        // modeless window keeps its keys, Ctrl+Z in an edit field among them.
        const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        const HWND target = root ? root : window.hwnd;
        const bool shortcut = target == window.hwnd && window.accelerators.translate(window.hwnd, message);
        if (!shortcut && !IsDialogMessageW(target, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        UI::raisePendingFailure();
        if (window.closed) {
            ownerLock.release();
            return window.result;
        }
    }
}
