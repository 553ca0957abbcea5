#pragma once

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Window.h"
#include "ui/support/DibCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A shown top-level window in front, for controls, with the mouse pointer
// parked outside it and the UI font of its theme.
class ControlsTest : public testing::Test {
protected:
    ControlsTest();

    // Handles messages for a while: Wine delivers focus and pointer changes
    // a moment after they are asked for.
    static void settle(int milliseconds = 100);
    // Handles messages until the condition holds or a second has passed;
    // answers the condition.
    static bool settleUntil(const std::function<bool()>& condition);
    // Handles messages the way the application's loop does: the
    // dialog-message check first (Tab, Enter, Esc), else translated and
    // dispatched.
    void pumpDialog(int milliseconds = 100);

    // Places a control and gives it the UI font.
    void place(UI::Control& control, int x, int y, int width, int height);
    // The control's window in the client area of the test window.
    RECT rectOf(const UI::Control& control) const;
    // Moves the pointer over the middle of the control, or parks it outside the window.
    void pointAt(const UI::Control& control) const;
    static void parkPointer();
    // Repaints everything now and reads the window's client area back.
    std::unique_ptr<DibCanvas> capture();
    // Reads the window's client area back as it is shown, without repainting.
    std::unique_ptr<DibCanvas> captureAsShown() const;

    UI::Window window;
    UI::Font uiFont;
};
