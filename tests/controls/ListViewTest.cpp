/*
 * Checks the list view wrapper. The fixture builds a three-column list holding three rows, places
 * a Next button after it in the tab order, and records selectedRow() each time the LVN_ITEMCHANGED
 * handler runs. Tests check how cells are stored, that only one row is selected at a time, how
 * keys move the selection and how often each change is reported, how Tab and Enter are routed, and
 * how column widths and the border scale with DPI. Other tests check the colours of the rows, the
 * header and the border in each theme, and the border drawn while the list has focus.
 */
#include "ui/controls/ListView.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/PaintChecks.h"
#include "ui/DpiFunctions.h"
#include "ui/controls/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using UI::ControlState;

// Widths are given at 96 dpi and scaled by the list's theme, as the DPI test checks.
const std::vector<UI::Controls::ListView::Column> backupColumns = {
    {L"Saved", 120},
    {L"Monitor", 160},
    {L"Size", 60},
};

class ListViewTest : public ControlsTest {
protected:
    ListViewTest()
    {
        // The list is placed before the button, so Tab moves from the list to Next.
        place(list, 20, 20, 400, 160);
        place(next, 20, 200, window.theme.buttonWidth, window.theme.buttonHeight);
        list.setTheme(window.theme);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(list.setColumns(backupColumns));
        for (const auto& row : std::vector<std::vector<std::wstring>>{
                 {L"2026-03-01 10:00", L"DEL4128 - DELL U2415", L"256"},
                 {L"2026-03-02 11:30", L"GSM5B7F - LG ULTRAWIDE", L"128"},
                 {L"2026-03-03 09:15", L"Unknown Display", L"256"},
             }) {
            EXPECT_TRUE(list.addRow(row));
        }
        // The handler reads selectedRow() while the notification is delivered. The recorded values
        // therefore show that the new row is already selected when the handler runs.
        list.setNotificationHandler(LVN_ITEMCHANGED, [this] { selections.push_back(list.selectedRow()); });
    }

    void focusList()
    {
        list.focus();
        // Focus changes arrive through messages, so messages are pumped until the list reports it
        // has focus.
        ASSERT_TRUE(settleUntil([this] { return list.hasFocus(); }));
    }

    void press(WPARAM key)
    {
        // Keys are posted to the focused window and then processed by pumpDialog, so Tab and Enter
        // pass through the dialog message handling as real input would.
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        // The lParam carries a repeat count of 1, the previous-key-state bit and the transition
        // bit, which together describe a key release.
        PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        pumpDialog();
    }

    UI::Controls::ListView list{window};
    UI::Controls::Button next{window, L"Next"};
    // The selected row each change handler read.
    std::vector<int> selections;
};

TEST_F(ListViewTest, RowsKeepTheirCellsInColumnOrder)
{
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.cell(1, 0), L"2026-03-02 11:30");
    EXPECT_EQ(list.cell(1, 1), L"GSM5B7F - LG ULTRAWIDE");
    EXPECT_EQ(list.cell(2, 2), L"256");
    // A freshly filled list has no selection, which reads as -1.
    EXPECT_EQ(list.selectedRow(), -1);
    ASSERT_TRUE(list.clear());
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ListViewTest, OneRowAtATimeIsSelected)
{
    ASSERT_TRUE(list.select(0));
    ASSERT_TRUE(list.select(2));
    EXPECT_EQ(list.selectedRow(), 2);
    // Only one row is selected, so selecting row 2 dropped row 0.
    EXPECT_EQ(SendMessageW(list.handle(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // -1 clears the selection.
    ASSERT_TRUE(list.select(-1));
    EXPECT_EQ(list.selectedRow(), -1);
}

struct KeyCase {
    const char* name;
    std::vector<WPARAM> keys;
    std::vector<int> selections;
};

// Down with nothing selected first selects row 0. Up on row 0 selects nothing new, so the second
// Up adds no entry.
const KeyCase keyCases[] = {
    {"DownMovesOneRow", {VK_DOWN, VK_DOWN}, {0, 1}},
    {"EndAndHome", {VK_END, VK_HOME}, {2, 0}},
    {"UpStopsAtTheFirstRow", {VK_DOWN, VK_UP, VK_UP}, {0}},
};

class ListViewKeyTest : public ListViewTest, public testing::WithParamInterface<KeyCase> {};

// Each change of the selected row runs the handler once, with the new row
// selected already; a key that selects nothing new runs none.
TEST_P(ListViewKeyTest, KeysMoveTheSelectionAndReportEachChange)
{
    focusList();
    for (const WPARAM key : GetParam().keys) {
        press(key);
    }
    EXPECT_EQ(selections, GetParam().selections);
}

INSTANTIATE_TEST_SUITE_P(Keys, ListViewKeyTest, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& key) { return key.param.name; });

TEST_F(ListViewTest, TabMovesOnAndEnterIsTheWindowsCommand)
{
    int okCommands = 0;
    // Enter on the list goes to the window's IDOK command handler instead of being consumed by the
    // list.
    window.commandHandlers[IDOK] = [&] { ++okCommands; };
    focusList();
    press(VK_RETURN);
    EXPECT_EQ(okCommands, 1);
    press(VK_TAB);
    // After Tab the focus is on the button placed after the list.
    EXPECT_TRUE(next.hasFocus());
}

class ListViewDpiTest : public ListViewTest, public testing::WithParamInterface<int> {};

// Column widths are given at 96 dpi and follow the theme's DPI, also when
// the theme changes after the columns were made.
TEST_P(ListViewDpiTest, ColumnWidthsScaleWithTheTheme)
{
    // A light theme is built for the parameter's DPI and applied to the list after the columns
    // already exist.
    window.theme = UI::lightTheme(GetParam());
    ASSERT_TRUE(list.setTheme(window.theme));
    for (std::size_t i = 0; i < backupColumns.size(); ++i) {
        EXPECT_EQ(SendMessageW(list.handle(), LVM_GETCOLUMNWIDTH, i, 0),
                  UI::scaleForDpi(backupColumns[i].width, GetParam()))
            << i;
    }
    // The border ring is as wide as the theme's widest text box border.
    RECT outer{};
    GetWindowRect(list.handle(), &outer);
    POINT origin{0, 0};
    ClientToScreen(list.handle(), &origin);
    // The client origin minus the window's left edge is the border width, expected to be one
    // 96-dpi pixel scaled to the theme's DPI.
    EXPECT_EQ(origin.x - outer.left, UI::scaleForDpi(1, GetParam()));
    EXPECT_EQ(origin.y - outer.top, UI::scaleForDpi(1, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ListViewDpiTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param) + "dpi"; });

class ListViewThemeTest : public ListViewTest, public testing::WithParamInterface<ThemeCase> {};

TEST_P(ListViewThemeTest, RowsHeaderAndBorderInTheThemesColours)
{
    window.theme = GetParam().make(window.dpi);
    ASSERT_TRUE(list.setTheme(window.theme));
    const UI::Theme& theme = window.theme;
    // The rows use the combo list's item colours rather than colours of their own.
    const UI::ColorPair& rows = theme.comboList.items.normal;
    ASSERT_TRUE(list.select(1));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list.handle(), LVM_GETBKCOLOR, 0, 0)), rows.back);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list.handle(), LVM_GETTEXTCOLOR, 0, 0)), rows.text);
    const auto shot = capture();
    const RECT whole = rectOf(list);
    const UI::FrameStyle& frame = theme.textBox;
    EXPECT_TRUE(paintedBox(*shot, whole, frame.border[ControlState::Normal], frame.borderWidth[ControlState::Normal],
                           rows.back));
    // The header: the button face with the captions in the button's text colour.
    RECT header{};
    GetWindowRect(list.header(), &header);
    // Converts the header's screen rectangle to the test window's client coordinates, in which the
    // capture is indexed.
    MapWindowPoints(nullptr, window.hwnd, reinterpret_cast<POINT*>(&header), 2);
    ASSERT_LT(header.top, header.bottom);
    EXPECT_EQ(mostCommonColor(*shot, header), theme.button.back[ControlState::Normal]);
    bool captionColour = false;
    for (LONG y = header.top; y < header.bottom && !captionColour; ++y) {
        for (LONG x = header.left; x < header.right && !captionColour; ++x) {
            captionColour = shot->pixel(x, y) == theme.button.text[ControlState::Normal];
        }
    }
    EXPECT_TRUE(captionColour) << "no caption in the header's text colour";
    // The selected row in the selected pair, the others in the normal one,
    // whether the list has the focus or not.
    for (int row = 0; row < list.rowCount(); ++row) {
        // LVM_GETITEMRECT reads the rectangle kind from the left member, so LVIR_BOUNDS goes
        // there.
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        ASSERT_TRUE(
            SendMessageW(list.handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        MapWindowPoints(list.handle(), window.hwnd, reinterpret_cast<POINT*>(&item), 2);
        // Items can reach into the list's right border column, so the sample stops one pixel short
        // of the list's right edge.
        item.right = std::min(item.right, whole.right - 1);
        const UI::ItemColors& items = theme.comboList.items;
        // Row 1 is selected while the list does not have focus, and it must still show the
        // selected pair.
        EXPECT_EQ(mostCommonColor(*shot, item), row == 1 ? items.selected.back : items.normal.back) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ListViewThemeTest, testing::ValuesIn(themeCases),
                         [](const testing::TestParamInfo<ThemeCase>& theme) { return theme.param.name; });

TEST_F(ListViewTest, FocusPaintsTheBorderFocused)
{
    focusList();
    const UI::FrameStyle& frame = window.theme.textBox;
    // With focus, the border takes the Focused colour and width while the face keeps the normal
    // background.
    EXPECT_TRUE(paintedBox(*capture(), rectOf(list), frame.border[ControlState::Focused],
                           frame.borderWidth[ControlState::Focused], frame.colors.normal.back));
}

}
