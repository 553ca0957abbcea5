#pragma once

#include "BlackBoxTest.h"
#include "support/DataViewText.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The standard icon a message box shows.
enum class BoxIcon { none, error, warning, other };

std::ostream& operator<<(std::ostream& out, BoxIcon icon);

// The program's main window worked the way a user works it: choose a
// monitor, click a command, read the data view, answer the boxes.
class CommandTest : public BlackBoxTest {
protected:
    // Starts the program and finds the window, its selector and data view;
    // slow as start takes it.
    void openWindow(const std::filesystem::path& executable = program(), bool slow = false);
    void select(int index) const;
    // Clicks the main window's button with this caption.
    void click(const std::wstring& caption) const;
    // Waits until the data view shows text; returns what it shows in the end.
    std::wstring waitForView(const std::wstring& text) const;
    // The next box of the main window: checks its caption, answers it with
    // button (IDOK, IDYES, IDNO), waits until it is gone, and returns its
    // text.
    std::wstring answerBox(const std::wstring& caption, int button) const;
    // The same for a box whose text and icon are known.
    void expectBox(const std::wstring& text, const std::wstring& caption, BoxIcon icon, int button) const;
    // Fails when a box comes up within a moment.
    void expectNoBox() const;
    // Closes the window; the program must end with 0.
    void closeWindow() const;

    std::optional<ProgramWindow> window;
    std::optional<ProgramWindow> selector;
    std::optional<ProgramWindow> dataView;

private:
    std::optional<ProgramWindow> nextBox(const std::wstring& caption) const;
    static void answer(const ProgramWindow& box, int button);
};
