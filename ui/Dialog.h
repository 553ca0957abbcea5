#pragma once

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Window.h"
#include "ui/controls/Button.h"

#include <functional>
#include <vector>

namespace UI {

// A modal dialog: a top-level window owned by another, which runs its own
// message loop until one of its buttons ends it and answers which one.
// While it runs, its owner takes no input. Enter presses the default button
// (the focused button presses itself), Esc and the close box the cancel
// button; Tab follows the order the controls were made in, and the dialog
// manager handles the access keys of the captions. It follows the system's
// appearance and its monitor's DPI, laying itself out anew from the theme.
class Dialog : public Window {
public:
    // The answer of a dialog closed by Esc or its close box when it has no
    // cancel button.
    static constexpr int dismissed = -1;

    // Raises what the window raises ("RegisterClassExW failed." and the like).
    Dialog(Window& ownerWindow, const std::wstring& className, const std::wstring& title);

    // Lays the dialog out, shows it centred on its owner with the focus on
    // its first field, and handles messages until a button or Esc ends it.
    // The owner is enabled again before the dialog hides. Returns the
    // answer of the button that ended it, or dismissed. Raises a failure a
    // handler kept, after restoring the owner; a quit message ends it with
    // dismissed and is posted again for the loop outside.
    int run();
    // Ends the loop with an answer.
    void end(int answer);
    // Hands the theme of the dialog's DPI to the window and every control
    // and lays them out again.
    bool applyTheme();

    // The theme a DPI gets: the one the system asks for, unless a test
    // chooses another.
    std::function<Theme(int dpi)> themeFor;

protected:
    // A control the dialog themes and gives its font; in Tab order when it
    // is a tab stop, which follows the order of creation.
    void adopt(Control& control);
    // A button that ends the dialog with the answer when it is clicked.
    void adoptAnswer(Controls::Button& button, int answer);
    // The width a button needs for its caption: at least the theme's.
    int buttonWidth(const Controls::Button& button) const;
    // Places the buttons side by side, spacing apart, the last one ending
    // at right; returns the left edge of the first.
    int placeButtons(const std::vector<Controls::Button*>& buttons, int right, int top);

    // Sizes and places every control from theme and font, and sizes the
    // client area around them.
    virtual void layout() = 0;
    // Where the focus starts: the first tab stop.
    virtual Control* firstFocus() const;

    // Enter with no button focused presses it; null: Enter does nothing.
    Controls::Button* defaultButton = nullptr;
    // Esc presses it; null: Esc closes the dialog with dismissed.
    Controls::Button* cancelButton = nullptr;
    // The UI font of the theme in force.
    Font font;
    std::vector<Control*> controls;

private:
    bool centerOnOwner();
    void press(Controls::Button* button);
    void onEnter();
    void onEscape();

    LRESULT onNextControl(WPARAM wParam, LPARAM lParam);
    LRESULT onCloseRequest(WPARAM wParam, LPARAM lParam);
    LRESULT onDpiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT onAppearanceChange(WPARAM wParam, LPARAM lParam, UINT message);
};

}
