/*
 * Checks the main window's geometry against values that are rebuilt separately from the theme and
 * the fonts. expectedFor derives the data view's size from the metrics of the fixed-pitch font and
 * the client size from the margins, control heights and group box border. expectLayout then
 * compares the button rows, the group and selector edges, the client area and the native window
 * rectangles with those numbers. The tests run it at several DPIs, after a DPI change message,
 * with captions that are too wide, and after a minimise and restore. The fixture adds the monitor
 * but leaves open() to each test, so that a test can set the DPI before the window is created.
 */
#include "main_window/support/MainWindowTest.h"
#include "support/TestBlocks.h"
#include "ui/ControlState.h"
#include "ui/Font.h"
#include "ui/ScreenDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// What the layout promises, computed from the theme and the fonts alone.
struct Expected {
    // m, ch, g and b are copies of the theme's margin, control height, gap and normal group box
    // border width, as expectedFor sets them.
    int m = 0;
    int ch = 0;
    int g = 0;
    int b = 0;
    int dataWidth = 0;
    int dataHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

int textWidth(const UI::Font& font, const std::wstring& text)
{
    // The text is measured on a screen DC with the font selected, so the width in pixels matches
    // the font at its present height.
    UI::ScreenDC screen;
    SelectObject(screen.handle(), font.handle());
    SIZE extent{};
    GetTextExtentPoint32W(screen.handle(), text.c_str(), static_cast<int>(text.size()), &extent);
    return static_cast<int>(extent.cx);
}

// The hex digits' smallest left bearing less their smallest right bearing:
// what the view adds on the right so that the dump keeps the same least
// blank on both sides.
int bearingDifference(const UI::Font& font)
{
    UI::ScreenDC screen;
    SelectObject(screen.handle(), font.handle());
    // 1000 starts above any bearing, so the first digit's values always replace it; a bearing may
    // also be negative.
    int left = 1000;
    int right = 1000;
    for (const wchar_t digit : std::wstring(L"0123456789ABCDEF")) {
        ABC widths{};
        GetCharABCWidthsW(screen.handle(), digit, digit, &widths);
        left = std::min(left, widths.abcA);
        right = std::min(right, widths.abcC);
    }
    // Clamped at zero, so a larger right bearing never makes the view narrower.
    return std::max(left - right, 0);
}

Expected expectedFor(const UI::Theme& theme)
{
    Expected e;
    e.m = theme.margin;
    e.ch = theme.controlHeight;
    e.g = theme.gap;
    e.b = theme.groupBox.borderWidth[UI::ControlState::Normal];
    const UI::Font data(L"Consolas", theme.fontHeight);
    // Consolas is fixed-pitch, so one '0' gives the width of every digit: 47 digit widths, plus
    // the padding on both sides, plus the bearing difference.
    e.dataWidth = 47 * textWidth(data, L"0") + 2 * theme.padding + bearingDifference(data);
    // Sixteen text lines at the font's full height, with padding above and below.
    e.dataHeight = 16 * static_cast<int>(data.metrics().tmHeight) + 2 * theme.padding;
    // At 96 DPI the margin of 8 gives 32, so the 34 that the test below expects leaves a border of
    // 1 on each side.
    e.clientWidth = 4 * e.m + 2 * e.b + e.dataWidth;
    // At 96 DPI: 11 × 8 + 4 × 23 + 2 × 1 = 182, so the 205 expected below leaves a close button
    // height of 23.
    e.clientHeight = 11 * e.m + 4 * e.ch + 2 * e.b + e.dataHeight + theme.buttonHeight;
    return e;
}

class LayoutTest : public MainWindowTest {
protected:
    LayoutTest()
    {
        addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
    }

    RECT clientRect() const
    {
        // The client rectangle always starts at 0,0, so its right and bottom are the client width
        // and height.
        RECT client{};
        GetClientRect(window->hwnd, &client);
        return client;
    }

    // The three buttons and the data view: the row starts at the view's left
    // edge, gaps of g between the buttons, and ends at the view's right edge.
    void expectRow(const UI::Control& first, const UI::Control& second, const UI::Control& third, int gap) const
    {
        const UI::Control& view = window->dataView;
        EXPECT_EQ(first.x(), view.x());
        EXPECT_EQ(second.x(), first.right() + gap);
        EXPECT_EQ(third.x(), second.right() + gap);
        EXPECT_EQ(third.right(), view.right());
        // Besides the edges, the widths and the two gaps must add up to exactly the view's width,
        // so no pixel is lost when the row is split.
        EXPECT_EQ(first.width() + second.width() + third.width() + 2 * gap, view.width());
        EXPECT_EQ(first.y(), second.y());
        EXPECT_EQ(second.y(), third.y());
    }

    // Every promise of the layout at the window's present theme.
    void expectLayout() const
    {
        // Expectations are computed from the window's theme at the moment of the call, so the same
        // checks hold after a DPI change.
        const Expected e = expectedFor(window->theme);
        const MainWindow& w = *window;
        EXPECT_EQ(w.dataView.width(), e.dataWidth);
        EXPECT_EQ(w.dataView.height(), e.dataHeight);
        expectRow(w.readEdidButton, w.readDisplayIdButton, w.saveFileButton, e.g);
        expectRow(w.loadFileButton, w.writeEdidButton, w.writeDisplayIdButton, e.g);
        // The command row, below the lower row: its buttons fill the view's
        // width, g apart.
        const std::vector<const UI::Controls::Button*> row{&w.detailsButton, &w.editButton, &w.restoreButton,
                                                           &w.overrideButton};
        EXPECT_EQ(row.front()->x(), w.dataView.x());
        EXPECT_EQ(row.back()->right(), w.dataView.right());
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Every command button sits one margin below the lower button row and has the control
            // height.
            EXPECT_EQ(row[i]->y(), w.loadFileButton.bottom() + e.m);
            EXPECT_EQ(row[i]->height(), e.ch);
            if (i > 0) {
                EXPECT_EQ(row[i]->x(), row[i - 1]->right() + e.g);
            }
        }
        // The group box closes one border plus one margin below the command row.
        EXPECT_EQ(w.dataGroup.bottom(), w.detailsButton.bottom() + e.b + e.m);
        EXPECT_EQ(w.displayLabel.x(), e.m);
        EXPECT_EQ(w.displayLabel.y(), w.displaySelector.y());
        EXPECT_EQ(w.dataGroup.x(), e.m);
        // One margin is left to the client's right edge, since the client width is 4m + 2b +
        // dataWidth.
        EXPECT_EQ(w.dataGroup.right(), 3 * e.m + 2 * e.b + e.dataWidth);
        EXPECT_EQ(w.displaySelector.right(), w.dataGroup.right());
        EXPECT_EQ(w.closeButton.right(), w.dataGroup.right());
        EXPECT_EQ(w.closeButton.width(), w.theme.buttonWidth);
        EXPECT_EQ(w.closeButton.height(), w.theme.buttonHeight);
        EXPECT_EQ(w.clientWidth, e.clientWidth);
        EXPECT_EQ(w.clientHeight, e.clientHeight);
        const RECT client = clientRect();
        EXPECT_EQ(client.right, e.clientWidth);
        EXPECT_EQ(client.bottom, e.clientHeight);
        // The native windows are where the layout says.
        const std::vector<const UI::Control*> placed = {&w.readEdidButton,       &w.saveFileButton, &w.dataView,
                                                        &w.writeDisplayIdButton, &w.detailsButton,  &w.restoreButton,
                                                        &w.closeButton};
        for (const UI::Control* control : placed) {
            // Besides the layout's own numbers, each listed control's real window rectangle must
            // match its x, y, right and bottom.
            const RECT rect = rectOf(*control);
            EXPECT_EQ(rect.left, control->x());
            EXPECT_EQ(rect.top, control->y());
            EXPECT_EQ(rect.right, control->right());
            EXPECT_EQ(rect.bottom, control->bottom());
        }
        const RECT selector = rectOf(w.displaySelector);
        EXPECT_EQ(selector.right, w.dataGroup.right());
    }
};

struct DpiCase {
    int dpi;
    int margin;
    int controlHeight;
};

class LayoutAtDpi : public LayoutTest, public testing::WithParamInterface<DpiCase> {};

TEST_P(LayoutAtDpi, RowsFillTheDataWidthAndTheEdgesAlign)
{
    system.setDpi(GetParam().dpi);
    open();
    ASSERT_EQ(window->dpi, GetParam().dpi);
    EXPECT_EQ(window->theme.margin, GetParam().margin);
    EXPECT_EQ(window->theme.controlHeight, GetParam().controlHeight);
    expectLayout();
}

// The margin scales exactly with the DPI (8, 12, 16) but the control height does not quite (23,
// 35, 47), so both are given here as plain numbers.
INSTANTIATE_TEST_SUITE_P(CommonDpis, LayoutAtDpi,
                         testing::Values(DpiCase{96, 8, 23}, DpiCase{144, 12, 35}, DpiCase{192, 16, 47}),
                         [](const testing::TestParamInfo<DpiCase>& test) {
                             return "Dpi" + std::to_string(test.param.dpi);
                         });

TEST_F(LayoutTest, At96DpiTheClientAreaIsTheDataViewPlus34By205)
{
    system.setDpi(96);
    open();
    EXPECT_EQ(window->clientWidth, window->dataView.width() + 34);
    EXPECT_EQ(window->clientHeight, window->dataView.height() + 205);
}

// Captions a little wider than a third of the row each, as a translation
// might make them: together wider than the data view.
TEST_F(LayoutTest, CaptionsWiderThanTheDataViewStillEndOnItsRightEdge)
{
    open();
    const UI::Font uiFont(window->theme.fontFace, window->theme.fontHeight);
    // Each caption is made at least 6 pixels wider than a third of the view, so the three captions
    // of a row together exceed the view's width.
    const int third = window->dataView.width() / 3;
    std::wstring caption = L"Read";
    while (textWidth(uiFont, caption) < third + 6) {
        caption += L'W';
    }
    for (UI::Controls::Button* button :
         {&window->readEdidButton, &window->readDisplayIdButton, &window->saveFileButton, &window->loadFileButton,
          &window->writeEdidButton, &window->writeDisplayIdButton, &window->detailsButton, &window->restoreButton}) {
        button->setText(caption);
    }
    // After the captions change, layout runs again before anything is measured.
    window->layout(false);
    // Guards the premise: if the captions did not overflow, the test would prove nothing.
    ASSERT_GT(3 * textWidth(uiFont, caption), window->dataView.width());
    expectLayout();
    // The side padding is negative: a button is narrower than its caption.
    EXPECT_LT(window->readEdidButton.width(), textWidth(uiFont, caption));
    EXPECT_LT(window->writeDisplayIdButton.width(), textWidth(uiFont, caption));
}

TEST_F(LayoutTest, DpiChangeTo144ScalesEverythingAndKeepsTheTopLeftCorner)
{
    system.setDpi(96);
    open();
    RECT before{};
    GetWindowRect(window->hwnd, &before);
    system.setDpi(144);
    // The suggested rectangle lies elsewhere: the window must not follow it.
    RECT suggested{before.left + 100, before.top + 50, before.left + 900, before.top + 950};
    SendMessageW(window->hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    settle();
    EXPECT_EQ(window->dpi, 144);
    EXPECT_EQ(window->theme.margin, 12);
    EXPECT_EQ(window->theme.controlHeight, 35);
    EXPECT_EQ(window->closeButton.width(), 120);
    EXPECT_EQ(window->closeButton.height(), 35);
    // The data view must take the new theme and the new font height too, not only the main window.
    EXPECT_EQ(window->dataView.theme().margin, 12);
    EXPECT_EQ(window->dataView.font().metrics().tmHeight,
              UI::Font(L"Consolas", window->theme.fontHeight).metrics().tmHeight);
    expectLayout();
    RECT after{};
    GetWindowRect(window->hwnd, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(LayoutTest, MinimisingAndRestoringLeavesEveryControlWhereItWas)
{
    open();
    const MainWindow& w = *window;
    const std::vector<const UI::Control*> controls = {
        &w.displayLabel,   &w.displaySelector, &w.dataGroup,      &w.readEdidButton,  &w.readDisplayIdButton,
        &w.saveFileButton, &w.dataView,        &w.loadFileButton, &w.writeEdidButton, &w.writeDisplayIdButton,
        &w.detailsButton,  &w.restoreButton,   &w.closeButton};
    std::vector<RECT> before;
    for (const UI::Control* control : controls) {
        before.push_back({control->x(), control->y(), control->right(), control->bottom()});
    }
    const RECT clientBefore = clientRect();
    // Minimising sends the window a resize; the controls must keep their places through it and
    // through the restore.
    ShowWindow(window->hwnd, SW_MINIMIZE);
    settle();
    ASSERT_TRUE(IsIconic(window->hwnd));
    ShowWindow(window->hwnd, SW_RESTORE);
    settle();
    ASSERT_FALSE(IsIconic(window->hwnd));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The trace names the failing control by its index in the list.
        SCOPED_TRACE(i);
        EXPECT_EQ(controls[i]->x(), before[i].left);
        EXPECT_EQ(controls[i]->y(), before[i].top);
        EXPECT_EQ(controls[i]->right(), before[i].right);
        EXPECT_EQ(controls[i]->bottom(), before[i].bottom);
    }
    const RECT clientAfter = clientRect();
    EXPECT_EQ(clientAfter.right, clientBefore.right);
    // The restored client area must be as large as before, and the full layout is then checked
    // again.
    EXPECT_EQ(clientAfter.bottom, clientBefore.bottom);
    expectLayout();
}

}
