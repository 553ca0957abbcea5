#pragma once

#include "MessageBoxScript.h"
#include "SystemOverrides.h"
#include "TestBackends.h"
#include "display/DisplayList.h"
#include "main_window/MainWindow.h"
#include "support/TestMonitor.h"
#include "ui/Control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A main window over test monitors. Add monitors behind either vendor,
// then open() the window: the list is enumerated from them as the program
// does it, and the window is built over it, shown and in front. The system
// overrides stand ready for DPI and appearance; the message-box script
// answers the boxes a command brings up. The window goes before the list,
// as in the program.
class MainWindowTest : public testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    ~MainWindowTest() override;

    // A monitor whose EEPROM at 0xA0 holds edid and, unless it is empty,
    // one at 0xA4 holding displayId.
    std::shared_ptr<TestMonitor> addMonitor(int vendor, const Bytes& edid, const Bytes& displayId = {});
    // The shell's list over the monitors added so far, refreshed.
    std::unique_ptr<DisplayList> makeList() const;
    MainWindow& open();
    // Puts bytes in the open window's data as a read leaves them there,
    // cut to the size limits.
    void holdData(const Bytes& bytes);

    // The button's click as the user makes it: BN_CLICKED through the
    // native button, handled before this returns.
    static void click(const UI::Control& button);
    // Handles what is waiting for a while: Wine delivers focus changes a
    // moment after they are asked for.
    static void settle(int milliseconds = 50);
    // Runs the program's own message loop over what has been posted so far
    // and returns its exit code; ends with quitCode when nothing in the
    // queue closes the window.
    int runLoop(int quitCode = 4242);
    // A text box's text cut at each CR LF.
    static std::vector<std::wstring> splitLines(const std::wstring& text);
    // The selector's lines as they are drawn.
    std::vector<std::wstring> selectorLines() const;
    // A control's window in the main window's client area.
    RECT rectOf(const UI::Control& control) const;

    SystemOverrides system;
    std::shared_ptr<TestBackends::Vendors> vendors = std::make_shared<TestBackends::Vendors>();
    std::unique_ptr<DisplayList> list;
    std::unique_ptr<MainWindow> window;
    MessageBoxScript boxes;
};
