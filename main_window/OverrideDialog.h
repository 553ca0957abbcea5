#pragma once

#include "display/MonitorKeyStore.h"
#include "procedures/DeviceKeyOverride.h"
#include "ui/Dialog.h"
#include "ui/controls/Button.h"
#include "ui/controls/Label.h"

#include <functional>
#include <string>

class MainWindow;

// Override...: the override Windows puts in front of the selected display's
// EDID, in its monitor device key. Shows what the key holds, and installs
// the window's data as the override, removes it, exports it as an INF or
// tries the data: installs them, has the display driver take them and asks,
// with a countdown, whether to keep them. Every action goes through
// DeviceKeyOverride, with oskal-cli override's checks and words. Modal;
// Esc and Close end it.
class OverrideDialog : public UI::Dialog {
public:
    // Raises what the toolkit raises.
    explicit OverrideDialog(MainWindow& mainWindow);

    // The question after a try, with the seconds left before it reverts.
    static std::wstring keepQuestion(int seconds);

    // Declaration order is the Tab order.
    UI::Controls::Label state;
    UI::Controls::Button installButton;
    UI::Controls::Button removeButton;
    UI::Controls::Button exportButton;
    UI::Controls::Button tryButton;
    UI::Controls::Button closeButton;

protected:
    void layout() override;
    // Close: every other button changes the system's overrides, and a
    // Space or Enter pressed before reading must not.
    UI::Control* firstFocus() const override;

private:
    MainWindow& main;
    DeviceKeyOverride::Target target;

    // Chooses the display's key anew, shows what it holds and enables the
    // actions that apply.
    void refresh();
    int showMessage(const std::wstring& text, UINT flags);
    // Runs an action; the failure it raises ends it in an error box, and
    // the state is shown anew either way.
    void runAction(const std::function<void()>& steps);
    // False after saying that overrides need an administrator.
    bool rightsHeld();
    // The window's data, checked as override install checks a file; a
    // doubt --force would pass is asked about.
    bool dataAccepted();
    static bool madeChange(const DeviceKeyOverride::Result& change);
    // The outcome's box; true for a change made.
    bool reportChange(const DeviceKeyOverride::Result& change);
    // Asks the display driver to read the key anew: empty when it did,
    // else why it could not be asked.
    std::wstring driverRefusal();
    // Undoes a try: the override earlier held, or none, and the driver is
    // asked to take it when it took the tried one.
    void revert(const MonitorKeyStore::Instance& earlier, bool driverAsked);

    void onInstall();
    void onRemove();
    void onExport();
    void onTry();
};
