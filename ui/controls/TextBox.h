#pragma once

#include "ui/controls/HotTrackingControl.h"

namespace UI::Controls {

// A text field: an "EDIT" whose text area the native control draws in the
// theme's colours, inside a padding ring and a state-coloured border that
// this control carves out of the window and paints itself. Disabled, it
// paints its text itself. Tab moves on to the next control, Ctrl+A selects
// all, and its own setText runs no change handler.
class TextBox : public HotTrackingControl {
public:
    // style: the edit style bits. Raises "CreateWindowExW failed.".
    TextBox(const Window& parent, const std::wstring& caption, DWORD style);

    // The text the window holds now; empty when it has none or refuses it.
    std::wstring text() const override;
    // Sets the window's text without running the EN_CHANGE and EN_UPDATE
    // handlers. The stored base text is not used.
    bool setText(const std::wstring& newText) override;
    // Also drops the edit's own margins, so the padding alone spaces the
    // text, and re-centres a single line on the new font.
    bool setFont(const Font& newFont) override;
    bool handleNotification(std::uint32_t code) override;

protected:
    // True only while setText hands the text to the window.
    bool settingText = false;

private:
    // The client area inside a window rectangle: padding on the left and the
    // right; on the top and the bottom too for a multi-line box, else what
    // centres one line of the font. Never inverted, however small the window.
    RECT clientArea(const RECT& window) const;
    ColorPair colors() const;

    LRESULT onPaint(WPARAM wParam, LPARAM lParam);
    LRESULT onNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT onNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT onGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT onChar(WPARAM wParam, LPARAM lParam);
    LRESULT onControlColor(WPARAM wParam, LPARAM lParam);
};

}
