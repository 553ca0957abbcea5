/*
 * Keeps the group box's public geometry as that of its frame while the window reaches halfLine()
 * above it. move and resize shift the window and store the frame values in x_, y_, width_ and
 * height_. setFont reapplies both, since the half line comes from the font. Painting draws the
 * frame half a line below the client top and lets the caption's opaque background cover the
 * frame's top edge.
 */
#include "ui/controls/GroupBox.h"

#include "ui/PaintDC.h"
#include "ui/Painting.h"

namespace UI::Controls {

GroupBox::GroupBox(const Window& parent, const std::wstring& caption)
    : Control(parent, L"BUTTON", caption, BS_GROUPBOX)
{
    setMessageHandler(WM_PAINT, messageHandler(this, &GroupBox::onPaint));
    setMessageHandler(WM_CTLCOLORSTATIC, messageHandler(this, &GroupBox::onControlColor));
}

bool GroupBox::move(int newX, int newY)
{
    // With a 16-pixel font, move(10, 40) puts the window's top at 32. The frame, drawn 8 pixels
    // below the client top, then lands at 40.
    if (!SetWindowPos(hwnd, nullptr, newX, newY - halfLine(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return false;
    }
    x_ = newX;
    y_ = newY;
    return true;
}

bool GroupBox::resize(int newWidth, int newHeight)
{
    if (!SetWindowPos(hwnd, nullptr, 0, 0, newWidth, newHeight + halfLine(),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return false;
    }
    width_ = newWidth;
    height_ = newHeight;
    return true;
}

bool GroupBox::setFont(const Font& newFont)
{
    // The three results are kept apart so each step runs even when an earlier one fails. move and
    // resize then recompute halfLine from font_ with the stored frame geometry.
    const bool fontSet = Control::setFont(newFont);
    const bool moved = move(x_, y_);
    const bool resized = resize(width_, height_);
    return fontSet && moved && resized;
}

int GroupBox::halfLine() const
{
    return font_.metrics().tmHeight / 2;
}

LRESULT GroupBox::onPaint(WPARAM, LPARAM)
{
    const PaintDC dc(*this);
    const int half = halfLine();
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT frame = client;
    frame.top += half;
    const ControlState current = isEnabled() ? ControlState::Normal : ControlState::Disabled;
    const FrameStyle& group = theme_.groupBox;
    RECT inside = frame;
    InflateRect(&inside, -group.borderWidth[current], -group.borderWidth[current]);
    // The inside of the frame is left alone: the parent's background shows.
    fillFrame(dc, frame, inside, group.border[current]);

    // The caption's opaque background covers the frame line beneath it.
    const ColorPair& pair = isEnabled() ? group.colors.normal : group.colors.disabled;
    setTextColors(dc, pair);
    RECT caption = client;
    // The caption starts half a line in from the frame's left edge.
    caption.left += half;
    SelectObject(dc.handle(), font_.handle());
    DrawTextW(dc.handle(), text_.c_str(), -1, &caption, 0);
    return 0;
}

LRESULT GroupBox::onControlColor(WPARAM wParam, LPARAM)
{
    const ItemColors& colors = theme_.groupBox.colors;
    return answerColors(wParam, isEnabled() ? colors.normal : colors.disabled);
}

}
