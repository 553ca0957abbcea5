#pragma once

#include "data/block/DisplayData.h"
#include "ui/Window.h"
#include "ui/controls/TextBox.h"

// The Details window: what the main window's data are and what is wrong
// with them, in the lines oskal-cli info prints for a block, one per line,
// in a read-only text that can be selected, copied and scrolled. Modeless
// and owned by the main window, which shows its data here whenever they
// change. Esc and the title bar's close button hide it; the main window
// shows it again. Resizable: laid out from its client size.
class DetailsWindow : public UI::Window {
public:
    // Creates the window hidden, owned by mainWindow, in the theme the
    // system asks for. Raises what the toolkit raises.
    explicit DetailsWindow(UI::Window& mainWindow);

    // The report of data; "No data" when they hold no byte.
    bool showData(const DisplayData& data);
    // Shows the window in front, placed beside its owner the first time.
    bool open();
    // Hands the theme the system asks for to the window and its text.
    bool applyTheme();
    // Fits the text to the client area.
    bool layout();

    UI::Controls::TextBox text;

private:
    bool placed = false;

    // Gives the client area room for a report of usual length.
    void fitToReport();
    void hide();

    LRESULT onSize(WPARAM wParam, LPARAM lParam);
    LRESULT onCloseRequest(WPARAM wParam, LPARAM lParam);
    LRESULT onDpiChanged(WPARAM wParam, LPARAM lParam);
};
