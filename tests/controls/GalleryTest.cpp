/*
 * Builds a gallery window holding each kind of control in each state it can show, and captures the
 * client area with an open drop-down list over it. The shot is saved as a PNG, and each control's
 * colours are checked against the theme. Gallery lays the controls out in a grid, one row per kind
 * and one column per state, and records a Cell for each checked control so the test knows its kind
 * and state. Posed fakes the focus and pointer states, BM_SETSTATE gives the pushed look, and the
 * Disabled cells are disabled last, once all cells exist. GalleryTest builds one gallery per
 * variant, and a second test paints a question box in that same variant.
 */
#include "controls/support/DialogScript.h"
#include "controls/support/HighContrastColors.h"
#include "controls/support/PaintChecks.h"
#include "ui/QuestionBox.h"
#include "ui/Window.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Field.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TextBox.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using UI::ControlState;

// Sets the column order. stateNames must stay in step with this array, because one index picks
// both the state and its heading.
constexpr ControlState states[] = {ControlState::Normal,     ControlState::Focused, ControlState::Hot,
                                   ControlState::HotFocused, ControlState::Pressed, ControlState::Disabled};
constexpr const wchar_t* stateNames[] = {L"Normal", L"Focused", L"Hot", L"Hot, focused", L"Pressed", L"Disabled"};

// A multi-line, read-only text box that scrolls both ways and keeps Enter, used for the data view
// row.
constexpr DWORD dataViewStyle =
    WS_TABSTOP | ES_WANTRETURN | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;

// True for the two states that draw a focus cue, which are exactly the states where the test
// expects a focus line.
bool focusedState(ControlState state)
{
    return state == ControlState::Focused || state == ControlState::HotFocused;
}

bool hotState(ControlState state)
{
    return state == ControlState::Hot || state == ControlState::HotFocused;
}

// A control shown in a state that Windows gives only one control at a
// time: the keyboard focus and the mouse pointer. Its painting is the
// control's own.
template <class ControlType>
class Posed : public ControlType {
public:
    // Any extra arguments go to the control's own constructor. The pose sets the faked focus and
    // the hot flag, and the control paints these itself.
    template <class... Args>
    Posed(const UI::Window& parent, ControlState pose, Args&&... args)
        : ControlType(parent, std::forward<Args>(args)...)
        , focused(focusedState(pose))
    {
        this->hot = hotState(pose);
    }

    bool hasFocus() const override
    {
        return focused;
    }
    // Always shows focus cues, so a focused pose draws its focus line even without keyboard use.
    bool showsFocusCues() const override
    {
        return true;
    }

private:
    bool focused;
};

// Makes listWindow reachable here, so capture can copy the dropped list.
class OpenComboBox : public UI::Controls::ComboBox {
public:
    using ComboBox::ComboBox;
    using ComboBox::listWindow;
};

enum class Kind { Button, ComboBox, TextBox, DataView, Label, GroupBox, CheckBox };

// One checked control. The pointer refers into Gallery::controls, so it stays valid for as long as
// the gallery lives.
struct Cell {
    UI::Control* control;
    Kind kind;
    ControlState state;
};

struct Variant {
    const char* name;
    // Builds the theme for a given DPI.
    UI::Theme (*make)(int);
    // Under Windows 10's "High Contrast Black" colours, which is what the
    // system-colour variant is for.
    bool highContrast;
};

// Every control in each of its states: one row per kind of control, one
// column per state, and an open drop-down list below.
class Gallery {
public:
    // Lays out rows from top to bottom: a heading row of state names, then one row per kind, then
    // the field and list, and last the open list. Each row moves top down by its own height plus a
    // margin.
    Gallery(const Variant& variant)
        : window(uniqueClassName(), L"Oskal controls", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0)
        , theme(variant.make(window.dpi))
        , uiFont(theme.fontFace, theme.fontHeight)
        , dataFont(L"Consolas", theme.fontHeight)
    {
        window.setTheme(theme);
        // Columns are a quarter wider than a button, for example 100 pixels for an 80-pixel button
        // width.
        columnWidth = theme.buttonWidth * 5 / 4;
        const int lineHeight = theme.controlHeight;
        // Three lines of the data font plus padding above and below, enough for the three data
        // rows.
        const int dataHeight = 3 * dataFont.metrics().tmHeight + 2 * theme.padding;
        int top = theme.margin;
        for (std::size_t column = 0; column < std::size(states); ++column) {
            add<UI::Controls::Label>(columnLeft(column), top, columnWidth, lineHeight, stateNames[column]);
        }
        top += lineHeight + theme.margin;
        row(L"Button", top, lineHeight, [&](ControlState state, int left) {
            auto& button = posed<UI::Controls::Button>(Kind::Button, state, left, top, columnWidth, theme.buttonHeight,
                                                       L"Read EDID");
            // Pressed and Disabled both get the pushed-in state, and the Disabled cell is also
            // disabled at the end.
            if (state == ControlState::Pressed || state == ControlState::Disabled) {
                SendMessageW(button.handle(), BM_SETSTATE, TRUE, 0);
            }
        });
        top += lineHeight + theme.margin;
        row(L"Combo box", top, lineHeight, [&](ControlState state, int left) {
            auto& combo = posed<UI::Controls::ComboBox>(Kind::ComboBox, state, left, top, columnWidth, 4 * lineHeight);
            fill(combo, 0);
            if (state == ControlState::Pressed) {
                // The open state of a list whose list is not shown.
                combo.setMessageHandler(CB_GETDROPPEDSTATE, [](WPARAM, LPARAM, UINT) -> LRESULT { return TRUE; });
            }
        });
        top += lineHeight + theme.margin;
        row(L"Text box", top, lineHeight, [&](ControlState state, int left) {
            // Text boxes have no pressed look, so that column stays empty and no cell is recorded
            // for it.
            if (state != ControlState::Pressed) {
                auto& box = posed<UI::Controls::TextBox>(Kind::TextBox, state, left, top, columnWidth, lineHeight, L"",
                                                         DWORD{WS_TABSTOP | ES_AUTOHSCROLL});
                box.setText(L"DEL4128");
            }
        });
        top += lineHeight + theme.margin;
        row(L"Data view", top, dataHeight, [&](ControlState state, int left) {
            if (state != ControlState::Pressed) {
                auto& box = posed<UI::Controls::TextBox>(Kind::DataView, state, left, top, columnWidth, dataHeight, L"",
                                                         dataViewStyle);
                // The monospaced data font replaces the UI font that add has already set.
                box.setFont(dataFont);
                box.setText(L"00 FF FF FF\r\nFF FF FF 00\r\n10 AC 80 A0");
            }
        });
        top += dataHeight + theme.margin;
        row(L"Label", top, lineHeight, [&](ControlState state, int left) {
            // Labels and group boxes differ only when disabled, so only those two columns are
            // filled.
            if (state == ControlState::Normal || state == ControlState::Disabled) {
                cells.push_back(
                    {&add<UI::Controls::Label>(left, top, columnWidth, lineHeight, L"Display:"), Kind::Label, state});
            }
        });
        top += lineHeight + 2 * theme.margin;
        row(L"Group box", top, 2 * lineHeight, [&](ControlState state, int left) {
            if (state == ControlState::Normal || state == ControlState::Disabled) {
                cells.push_back({&add<UI::Controls::GroupBox>(left, top, columnWidth, 2 * lineHeight, L" Data "),
                                 Kind::GroupBox, state});
            }
        });
        top += 2 * lineHeight + theme.margin;
        row(L"Check box", top, lineHeight, [&](ControlState state, int left) {
            auto& box =
                posed<UI::Controls::CheckBox>(Kind::CheckBox, state, left, top, columnWidth, lineHeight, L"&Backup");
            // Checked in every column except Normal, so the check mark appears in each of the
            // other states.
            box.setChecked(state != ControlState::Normal);
            if (state == ControlState::Pressed || state == ControlState::Disabled) {
                SendMessageW(box.handle(), BM_SETSTATE, TRUE, 0);
            }
        });
        top += lineHeight + theme.margin;
        // A refused field in the first three columns, a list with a selected
        // row in the next two.
        add<UI::Controls::Label>(theme.margin, top, theme.buttonWidth, lineHeight, L"Field, list");
        field = std::make_unique<UI::Controls::Field>(window);
        field->setTheme(theme);
        field->setFont(uiFont);
        // The box takes one column. The reason takes columnLeft(3) - columnLeft(1) - margin, the
        // width of two columns plus one margin. With 100-pixel columns and a 10-pixel margin, that
        // is 220 - 10 = 210.
        field->place(columnLeft(0), top, columnWidth, columnLeft(3) - columnLeft(1) - theme.margin);
        field->setValue(L"DE14128");
        field->refuse(L"Three letters and four digits.");
        // Spans columns 3 and 4: the distance from columnLeft(3) to columnLeft(5), less one
        // margin.
        listView = &add<UI::Controls::ListView>(columnLeft(3), top, columnLeft(5) - columnLeft(3) - theme.margin,
                                                3 * lineHeight);
        listView->setTheme(theme);
        // The column widths are given in pixels as written and are not scaled by the theme.
        listView->setColumns({{L"Saved", 70}, {L"Monitor", 90}, {L"Size", 44}});
        listView->addRow({L"2026-03-01 10:00", L"DEL4128 - DELL U2415", L"256"});
        listView->addRow({L"2026-03-02 11:30", L"GSM5B7F - LG ULTRAWIDE", L"128"});
        // Selects the second of the two rows.
        listView->select(1);
        top += 3 * lineHeight + theme.margin;
        add<UI::Controls::Label>(theme.margin, top, theme.buttonWidth, lineHeight, L"Open list");
        // The given height includes the room its list drops into.
        openCombo = &add<OpenComboBox>(columnLeft(0), top, columnWidth, 5 * lineHeight);
        fill(*openCombo, 1);
        // Matches the three items that fill adds, and the test checks each of these rows.
        openComboItems = 3;
        add<UI::Controls::Label>(columnLeft(1), top, columnWidth, lineHeight, L"No selection:");
        auto& noSelection = add<UI::Controls::ComboBox>(columnLeft(2), top, columnWidth, 4 * lineHeight);
        fill(noSelection, -1);
        // Only the cells in the Disabled column are disabled, and only once every cell has been
        // set up.
        for (const Cell& cell : cells) {
            if (cell.state == ControlState::Disabled) {
                cell.control->disable();
            }
        }
        // The right edge is columnLeft(6), the left of a column that would follow the last one, so
        // the last column keeps one margin on its right. The bottom leaves room for the dropped
        // list.
        window.setClientSize(columnLeft(std::size(states)), top + 5 * lineHeight + theme.margin);
    }

    // Shows the window with the list of the open combo box dropped down.
    void show()
    {
        // Moves the pointer to the screen corner, so no control turns hot for real.
        SetCursorPos(0, 0);
        window.centerOnWorkArea();
        ShowWindow(window.hwnd, SW_SHOW);
        SetForegroundWindow(window.hwnd);
        // The combo takes the real focus before it drops down.
        openCombo->focus();
        SendMessageW(openCombo->handle(), CB_SHOWDROPDOWN, TRUE, 0);
        // About 600 ms of pumping and sleeping lets the window show, the list drop and the
        // painting finish.
        for (int i = 0; i < 30; ++i) {
            pumpMessages();
            Sleep(20);
        }
    }

    // The client area with the open list over it, where the screen shows it.
    std::unique_ptr<DibCanvas> capture() const
    {
        RECT client{};
        GetClientRect(window.hwnd, &client);
        // Pre-filled with magenta, so any part the capture misses stands out.
        auto shot = std::make_unique<DibCanvas>(client.right, client.bottom, RGB(255, 0, 255));
        DibCanvas::captureClient(window.hwnd, *shot);
        // Wine's screen does not show the list's popup window; the list's
        // own window DC does.
        const HWND listWindow = openCombo->listWindow;
        // The list's rectangle in client coordinates puts its copy where the list sits over the
        // window.
        const RECT list = rectOf(listWindow);
        // The window DC is released when the pointer goes out of scope.
        const std::unique_ptr<std::remove_pointer_t<HDC>, std::function<void(HDC)>> listDC(
            GetWindowDC(listWindow), [listWindow](HDC dc) { ReleaseDC(listWindow, dc); });
        BitBlt(shot->dc(), list.left, list.top, list.right - list.left, list.bottom - list.top, listDC.get(), 0, 0,
               SRCCOPY);
        return shot;
    }

    RECT rectOf(HWND control) const
    {
        RECT rect{};
        GetWindowRect(control, &rect);
        // Maps the two corners of the screen rectangle into the window's client coordinates, which
        // are the capture's coordinates.
        MapWindowPoints(nullptr, window.hwnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    UI::Window window;
    UI::Theme theme;
    UI::Font uiFont;
    UI::Font dataFont;
    std::vector<Cell> cells;
    std::unique_ptr<UI::Controls::Field> field;
    UI::Controls::ListView* listView = nullptr;
    OpenComboBox* openCombo = nullptr;
    int openComboItems = 0;

private:
    // The left edge of a state column: one margin, the button-wide row-name column, another
    // margin, then columnWidth plus a margin per column before it. For example, margin 10,
    // buttonWidth 80 and columnWidth 100 give columnLeft(2) = 20 + 80 + 2 * 110 = 320.
    int columnLeft(std::size_t column) const
    {
        return 2 * theme.margin + theme.buttonWidth + static_cast<int>(column) * (columnWidth + theme.margin);
    }

    // Puts the row's name in the left column at the row's height, then calls cell once per state
    // with that state's column left.
    void row(const wchar_t* name, int top, int height, const std::function<void(ControlState, int)>& cell)
    {
        add<UI::Controls::Label>(theme.margin, top, theme.buttonWidth, height, name);
        for (std::size_t column = 0; column < std::size(states); ++column) {
            cell(states[column], columnLeft(column));
        }
    }

    // Creates the control on the window, keeps ownership in controls, then applies theme, font,
    // position and size in that order. The returned reference stays valid because controls holds
    // unique_ptrs.
    template <class ControlType, class... Args>
    ControlType& add(int left, int top, int width, int height, Args&&... args)
    {
        auto control = std::make_unique<ControlType>(window, std::forward<Args>(args)...);
        ControlType& placed = *control;
        controls.push_back(std::move(control));
        placed.setTheme(theme);
        placed.setFont(uiFont);
        placed.move(left, top);
        placed.resize(width, height);
        return placed;
    }

    template <class ControlType, class... Args>
    ControlType& posed(Kind kind, ControlState state, int left, int top, int width, int height, Args&&... args)
    {
        // Builds a Posed version of the control and records it as a cell to be checked.
        auto& control = add<Posed<ControlType>>(left, top, width, height, state, std::forward<Args>(args)...);
        cells.push_back({&control, kind, state});
        return control;
    }

    void fill(UI::Controls::ComboBox& combo, int selection) const
    {
        // A wParam of -1 sets the height of the selection field, not of the list items.
        SendMessageW(combo.handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), theme.controlHeight - 6);
        for (const wchar_t* item : {L"DEL4128 - DELL U2415", L"GSM5B7F - LG ULTRAWIDE", L"Unknown Display"}) {
            combo.addItem(item);
        }
        // A selection of -1 leaves nothing selected, which the No selection combo shows.
        SendMessageW(combo.handle(), CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    }

    int columnWidth = 0;
    std::vector<std::unique_ptr<UI::Control>> controls;
};

// The gallery of the variant, shown, under the high-contrast colours when
// the variant asks for them.
class GalleryTest : public testing::TestWithParam<Variant> {
protected:
    // The high-contrast colours are set before the gallery is built, so the system-colour theme
    // reads them. Because they are declared first, they also outlive the gallery.
    void SetUp() override
    {
        if (GetParam().highContrast) {
            highContrast.emplace();
        }
        gallery.emplace(GetParam());
        gallery->show();
    }

    // Keeps a screenshot as <what>-<variant>-<dpi>dpi.png.
    static void save(const DibCanvas& shot, const std::string& what, int dpi)
    {
        // For example gallery-dark-144dpi.png. Widening byte by byte suits the ASCII names used
        // here.
        const std::string name = what + "-" + GetParam().name + "-" + std::to_string(dpi) + "dpi.png";
        EXPECT_TRUE(shot.savePng(screenshotFolder() + L"\\" + std::wstring(name.begin(), name.end())));
    }

    std::optional<HighContrastColors> highContrast;
    std::optional<Gallery> gallery;
};

TEST_P(GalleryTest, EveryControlIsPaintedInTheColoursOfItsState)
{
    const auto shot = gallery->capture();
    save(*shot, "gallery", gallery->window.dpi);

    const UI::Theme& theme = gallery->theme;
    for (const Cell& cell : gallery->cells) {
        const RECT box = gallery->rectOf(cell.control->handle());
        const ControlState state = cell.state;
        // Kind and state as numbers identify the failing cell in each message.
        const auto where = testing::Message() << static_cast<int>(cell.kind) << "/" << static_cast<int>(state);
        switch (cell.kind) {
        case Kind::Button:
        case Kind::ComboBox: {
            const bool button = cell.kind == Kind::Button;
            const UI::BoxStyle& style = button ? theme.button : theme.comboBox;
            // The last argument tells paintedBox whether the control is a button rather than a
            // combo box.
            EXPECT_TRUE(
                paintedBox(*shot, box, style.border[state], style.borderWidth[state], style.back[state], button))
                << where;
            // A focus line must appear in exactly the focused states and in no others.
            EXPECT_EQ(focusLineDrawn(*shot, box, style.focusInset, style.back[state]), focusedState(state)) << where;
            break;
        }
        case Kind::TextBox:
        case Kind::DataView: {
            const UI::ItemColors& colors = theme.textBox.colors;
            // Text boxes keep the normal background in every state except Disabled.
            const COLORREF back = state == ControlState::Disabled ? colors.disabled.back : colors.normal.back;
            EXPECT_TRUE(paintedBox(*shot, box, theme.textBox.border[state], theme.textBox.borderWidth[state], back))
                << where;
            break;
        }
        case Kind::Label: {
            const UI::ColorPair& pair = state == ControlState::Disabled ? theme.label.disabled : theme.label.normal;
            // Mostly background but not filled with it, which shows the caption was drawn.
            EXPECT_EQ(mostCommonColor(*shot, box), pair.back) << where;
            EXPECT_FALSE(shot->filled(box, pair.back)) << where;
            break;
        }
        case Kind::CheckBox: {
            const int size = theme.checkBoxSize;
            // The check square sits at the left and is centred vertically. For example, a box from
            // 100 to 120 with size 13 gives a top of (220 - 13) / 2 = 103.
            const LONG top = (box.top + box.bottom - size) / 2;
            const RECT square{box.left, top, box.left + size, top + size};
            const UI::BoxStyle& style = theme.checkBox;
            EXPECT_TRUE(paintedBox(*shot, square, style.border[state], style.borderWidth[state], style.back[state]))
                << where;
            break;
        }
        case Kind::GroupBox: {
            RECT frame = box;
            // The frame's top line runs through the middle of the caption, half a font height
            // below the control's top.
            frame.top += gallery->uiFont.metrics().tmHeight / 2;
            EXPECT_TRUE(paintedBox(*shot, frame, theme.groupBox.border[state], theme.groupBox.borderWidth[state],
                                   theme.windowColor))
                << where;
            break;
        }
        }
    }

    // The open list: the selected item in the selected pair, the others in the normal one.
    ASSERT_TRUE(IsWindowVisible(gallery->openCombo->listWindow));
    const RECT list = gallery->rectOf(gallery->openCombo->listWindow);
    // The height of the list's rows, as opposed to the selection field's height set in fill.
    const int itemHeight = static_cast<int>(SendMessageW(gallery->openCombo->handle(), CB_GETITEMHEIGHT, 0, 0));
    const UI::ItemColors& items = theme.comboList.items;
    for (int item = 0; item < gallery->openComboItems; ++item) {
        // Rows start one pixel inside the list's border. With an item height of 18, item 1 spans
        // 19 to 37 below the list's top.
        const RECT row{list.left + 1, list.top + 1 + item * itemHeight, list.right - 1,
                       list.top + 1 + (item + 1) * itemHeight};
        EXPECT_EQ(mostCommonColor(*shot, row), item == 1 ? items.selected.back : items.normal.back) << item;
    }
    // Closes the list so it no longer covers the window.
    SendMessageW(gallery->openCombo->handle(), CB_SHOWDROPDOWN, FALSE, 0);

    // The refused field's reason, the list's rows and its header.
    EXPECT_EQ(mostCommonColor(*shot, gallery->rectOf(gallery->field->reason.handle())), theme.reason.normal.back);
    // Most of the list view is the background of its unselected rows.
    EXPECT_EQ(mostCommonColor(*shot, gallery->rectOf(gallery->listView->handle())), theme.comboList.items.normal.back);
    EXPECT_EQ(mostCommonColor(*shot, gallery->rectOf(gallery->listView->header())),
              theme.button.back[ControlState::Normal]);
}

// The question box of the window's confirmations, over the gallery->
TEST_P(GalleryTest, QuestionBoxIsPaintedInTheVariant)
{
    UI::QuestionBox question(gallery->window, L"Write EDID",
                             L"The monitor's EDID will be replaced by the loaded one. A backup of it is saved first.",
                             {L"&Write to monitor", L"Cancel"}, 1);
    question.themeFor = GetParam().make;
    std::unique_ptr<DibCanvas> shot;
    // The empty first step gives the box one turn before the second step captures it.
    const DialogScript script(question,
                              {[&] {},
                               [&] {
                                   shot = DialogScript::capture(question);
                                   DialogScript::press(VK_ESCAPE);
                               }});
    // Esc gives 1, the index of Cancel among the two choices.
    EXPECT_EQ(question.ask(), 1U);
    ASSERT_TRUE(shot);
    save(*shot, "question", question.dpi);
    EXPECT_EQ(mostCommonColor(*shot, RECT{0, 0, shot->width(), shot->height()}), question.theme.windowColor);
}

// The highcontrast variant reuses the system-colour theme and differs only in the colours set up
// in SetUp.
INSTANTIATE_TEST_SUITE_P(Variants, GalleryTest,
                         testing::Values(Variant{"light", UI::lightTheme, false}, Variant{"dark", UI::darkTheme, false},
                                         Variant{"system", UI::systemColorTheme, false},
                                         Variant{"highcontrast", UI::systemColorTheme, true}),
                         [](const testing::TestParamInfo<Variant>& variant) { return variant.param.name; });

}
