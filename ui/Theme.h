#pragma once

#include "ui/PerState.h"

#include <windows.h>

#include <string>

namespace UI {

class DarkMode;

struct ColorPair {
    COLORREF text = 0;
    COLORREF back = 0;
    bool operator==(const ColorPair&) const = default;
};

struct ItemColors {
    ColorPair normal;
    ColorPair selected;
    ColorPair disabled;
    bool operator==(const ItemColors&) const = default;
};

// A control painted as a box: a border ring around a filled face.
struct BoxStyle {
    PerState<COLORREF> text;
    PerState<COLORREF> back;
    PerState<COLORREF> border;
    PerState<int> borderWidth;
    bool focusRect = false; // draw a focus rectangle
    int focusInset = 0; // of the focus rectangle, inside the control's rectangle
};

// A control with a border frame around content of its own.
struct FrameStyle {
    ItemColors colors;
    PerState<COLORREF> border;
    PerState<int> borderWidth;
};

// The items of a list.
struct ListStyle {
    ItemColors items;
    bool focusRect = false;
    int focusInset = 0;
};

// Every size and colour the toolkit draws with, made for one DPI. A plain
// value: nothing changes a theme in place; a new one is made and handed out.
struct Theme {
    // The DPI the sizes are made for.
    int dpi = 0;
    std::wstring fontFace;
    int fontHeight = 0;
    int margin = 0;
    int spacing = 0;
    int padding = 0;
    int controlHeight = 0;
    int gap = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    bool isDark = false;
    COLORREF windowColor = 0;
    BoxStyle button;
    int comboArrowWidth = 0; // the drop-down button of a combo box
    BoxStyle comboBox;
    ListStyle comboList;
    FrameStyle groupBox;
    ItemColors label;
    // A refused value's reason beside its field: the words carry the
    // reason, the colour only draws the eye.
    ItemColors reason;
    FrameStyle textBox;
    // The square of a check box: its mark in text, its face in back; the
    // caption beside it takes the label's colours.
    BoxStyle checkBox;
    int checkBoxSize = 0;
};

Theme lightTheme(int dpi);
Theme darkTheme(int dpi);
// The system's colours of this moment, for high contrast.
Theme systemColorTheme(int dpi);

// The variant the system asks for: high contrast wins over the user's dark
// setting, which counts only where the dark-mode entry points exist.
Theme selectTheme(int dpi);
// Whether a message tells that the system's appearance changed: its
// colours, its visual style, or the setting of light or dark apps.
bool appearanceChanged(UINT message, LPARAM lParam);

// The same choice from given facts; tells the dark-mode entry points to
// follow the system before asking them.
Theme selectTheme(int dpi, bool highContrast, bool windows10OrLater, const DarkMode& darkMode);

}
