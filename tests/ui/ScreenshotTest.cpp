/*
 * Builds a real top-level window holding a Board control. The board paints, in the current theme,
 * a push-button face for each ControlState, a text-box frame with sample text and a group frame
 * around itself. Each theme variant is shown, its client area captured and saved as a PNG, and a
 * few pixels checked against the theme's colours. The board's layout methods size it and place
 * each button. Painting and the checks use the same methods, so the expected pixels follow from
 * the theme's metrics.
 */
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/PaintDC.h"
#include "ui/Painting.h"
#include "ui/Window.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using UI::ControlState;

constexpr ControlState states[] = {ControlState::Normal,     ControlState::Focused, ControlState::Hot,
                                   ControlState::HotFocused, ControlState::Pressed, ControlState::Disabled};
// Paired by index with states, giving the caption drawn on each face.
constexpr const wchar_t* stateNames[] = {L"Normal", L"Focused", L"Hot", L"Hot+Focus", L"Pressed", L"Disabled"};

// Paints, from its theme, a row of push-button faces in every state, a text
// box frame and a group frame: the toolkit's drawing helpers at work.
class Board : public UI::Control {
public:
    explicit Board(const UI::Window& parent)
        : Control(parent, L"STATIC", L"", 0)
    {
        // Routes WM_PAINT to onPaint, so the board draws all of its content itself.
        setMessageHandler(WM_PAINT, UI::messageHandler(this, &Board::onPaint));
    }

    // Where the face of a state's button lies, in the board's client area.
    RECT buttonRect(std::size_t index) const
    {
        // Buttons sit in one row, a margin from the top and left, each buttonWidth wide with gap
        // between them; at 96 dpi, with margin 8, width 80 and gap 2, index 2 starts at 8 + 2 * 82
        // = 172.
        const int left = theme_.margin + static_cast<int>(index) * (theme_.buttonWidth + theme_.gap);
        return {left, theme_.margin, left + theme_.buttonWidth, theme_.margin + theme_.buttonHeight};
    }

    RECT textBoxRect() const
    {
        // The text box starts a margin below the row, spans from the left margin to the last
        // button's right edge, and is three control heights tall.
        const RECT last = buttonRect(std::size(states) - 1);
        return {theme_.margin, last.bottom + theme_.margin, last.right,
                last.bottom + theme_.margin + 3 * theme_.controlHeight};
    }

    SIZE extent() const
    {
        const RECT box = textBoxRect();
        // Leaves two margins to the right of and below the text box.
        return {box.right + 2 * theme_.margin, box.bottom + 2 * theme_.margin};
    }

private:
    LRESULT onPaint(WPARAM, LPARAM)
    {
        UI::PaintDC dc(*this);
        const UI::Font font(theme_.fontFace, theme_.fontHeight);
        // Selected so that the captions and the sample text are drawn in the theme's font.
        SelectObject(dc.handle(), font.handle());
        RECT client{};
        GetClientRect(hwnd, &client);
        const UI::BoxStyle& button = theme_.button;
        for (std::size_t i = 0; i < std::size(states); ++i) {
            const RECT face = buttonRect(i);
            RECT inner = UI::drawBox(dc, face, button.text[states[i]], button.back[states[i]], button.border[states[i]],
                                     button.borderWidth[states[i]]);
            DrawTextW(dc.handle(), stateNames[i], -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // Only the two focused states get a focus rectangle, inset by the theme's focusInset.
            if (states[i] == ControlState::Focused || states[i] == ControlState::HotFocused) {
                UI::drawFocusRect(dc, face, button.focusInset);
            }
        }
        const UI::FrameStyle& box = theme_.textBox;
        const RECT outer = textBoxRect();
        RECT inner = outer;
        // The text area lies padding inside the frame; drawFrame paints the border and padding
        // ring, and fillRect then fills the interior that drawFrame leaves alone.
        InflateRect(&inner, -theme_.padding, -theme_.padding);
        UI::drawFrame(dc, outer, inner, box.colors.normal.text, box.colors.normal.back,
                      box.border[ControlState::Focused], box.borderWidth[ControlState::Focused]);
        UI::fillRect(dc, inner, box.colors.normal.back);
        const wchar_t dump[] = L"00 FF FF FF FF FF FF 00 4C 2D 1F 0A 5A 4E 31 59\r\n"
                               L"01 1E 01 04 B5 3C 22 78 3A 9A D5 A0 57 4C A0 24";
        // DT_NOPREFIX draws the text as given, with no access-key marks.
        DrawTextW(dc.handle(), dump, -1, &inner, DT_NOPREFIX);
        const UI::FrameStyle& group = theme_.groupBox;
        RECT frameInner = client;
        InflateRect(&frameInner, -group.borderWidth[ControlState::Normal], -group.borderWidth[ControlState::Normal]);
        // Painted last, along the client edge, over anything drawn there before.
        UI::fillFrame(dc, client, frameInner, group.border[ControlState::Normal]);
        return 0;
    }
};

struct Variant {
    const char* name;
    // Makes the theme for a given DPI.
    std::function<UI::Theme(int)> make;
};

class Screenshot : public testing::TestWithParam<Variant> {};

TEST_P(Screenshot, WindowPaintedInTheTheme)
{
    UI::Window window(uniqueClassName(), L"Oskal toolkit", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0);
    // Made for the window's own DPI, so the sizes match the monitor the window opened on.
    const UI::Theme theme = GetParam().make(window.dpi);
    Board board(window);
    ASSERT_TRUE(window.setTheme(theme));
    ASSERT_TRUE(board.setTheme(theme));
    window.setIcon(L"ICON");
    const SIZE extent = board.extent();
    const int margin = theme.margin;
    // The board sits a margin inside the window's client area, so a board coordinate plus margin
    // is a window client coordinate, as the checks below use.
    ASSERT_TRUE(board.move(margin, margin));
    ASSERT_TRUE(board.resize(extent.cx, extent.cy));
    ASSERT_TRUE(window.setClientSize(board.right() + margin, board.bottom() + margin));
    ASSERT_TRUE(window.centerOnWorkArea());
    ShowWindow(window.hwnd, SW_SHOW);
    SetForegroundWindow(window.hwnd);
    UpdateWindow(window.hwnd);
    // Repeated pumping with short sleeps gives the window time to come forward and paint before
    // the capture.
    for (int i = 0; i < 10; ++i) {
        pumpMessages();
        Sleep(20);
    }

    // Filled with magenta first, so any area the capture leaves unwritten stands out in the saved
    // image.
    DibCanvas shot(window.clientWidth, window.clientHeight, RGB(255, 0, 255));
    DibCanvas::captureClient(window.hwnd, shot);
    const std::wstring name(GetParam().name, GetParam().name + std::strlen(GetParam().name));
    EXPECT_TRUE(shot.savePng(screenshotFolder() + L"\\window-" + name + L".png"));

    // The window's own background, the board's frame and a button face.
    EXPECT_EQ(shot.pixel(margin / 2, margin / 2), theme.windowColor);
    // Halfway down the board's left edge lies the group frame's first column.
    EXPECT_EQ(shot.pixel(margin, margin + extent.cy / 2), theme.groupBox.border[ControlState::Normal]);
    for (std::size_t i = 0; i < std::size(states); ++i) {
        const RECT face = board.buttonRect(i);
        const ControlState state = states[i];
        const int width = theme.button.borderWidth[state];
        // face.left at half the button height falls in the face's left border; moving in by the
        // border width on both axes reaches the first interior pixel, which must be the
        // background.
        EXPECT_EQ(shot.pixel(margin + face.left, margin + face.top + theme.buttonHeight / 2),
                  theme.button.border[state])
            << i;
        EXPECT_EQ(shot.pixel(margin + face.left + width, margin + face.top + width), theme.button.back[state]) << i;
    }
}

// Each variant names its instance, so the tests and PNG files are told apart as light, dark and
// system.
INSTANTIATE_TEST_SUITE_P(Variants, Screenshot,
                         testing::Values(Variant{"light", UI::lightTheme}, Variant{"dark", UI::darkTheme},
                                         Variant{"system", UI::systemColorTheme}),
                         [](const testing::TestParamInfo<Variant>& variant) { return variant.param.name; });

}
