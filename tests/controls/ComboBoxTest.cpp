/*
 * Tests an owner-drawn combo box against its native list and against what it paints.
 * WatchedComboBox wraps it in NativeWatch, which lets tests see which messages reached the native
 * control and replace some of its answers. It also re-exports the control's protected item texts
 * and colours, hot flag and list window. The fixture sets the field's item height, reads item
 * texts back from the native list as an outside reader would, and computes the text and arrow
 * rectangles used to judge screen captures. The tests cover keeping the item lists in step,
 * WM_DRAWITEM item drawing, field states, arrow contrast and scaling, fonts, and failure while the
 * control is built.
 */
#include "ui/controls/ComboBox.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/HighContrastColors.h"
#include "controls/support/NativeWatch.h"
#include "controls/support/PaintChecks.h"
#include "ui/support/ImportHook.h"
#include "ui/support/Raised.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using UI::ControlState;

class WatchedComboBox : public NativeWatch<UI::Controls::ComboBox> {
public:
    using ComboBox::hot;
    using ComboBox::itemColors;
    using ComboBox::itemTexts;
    using ComboBox::listWindow;
    using NativeWatch::NativeWatch;
};

class ComboBoxTest : public ControlsTest {
protected:
    ComboBoxTest()
    {
        place(combo, 20, 20, 200, 150);
        // The selection field's height, as the main window's layout sets it.
        SendMessageW(combo.handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), window.theme.controlHeight - 6);
    }

    LRESULT nativeCount()
    {
        // Asked again on every call, so the loop in nativeTexts sees the current count.
        return SendMessageW(combo.handle(), CB_GETCOUNT, 0, 0);
    }

    // The items' texts as a screen reader gets them from the native list.
    std::vector<std::wstring> nativeTexts()
    {
        std::vector<std::wstring> texts;
        for (LRESULT i = 0; i < nativeCount(); ++i) {
            const auto index = static_cast<WPARAM>(i);
            // A negative answer such as CB_ERR is clamped to zero. The extra character holds the
            // terminator that CB_GETLBTEXT writes.
            const LRESULT length = SendMessageW(combo.handle(), CB_GETLBTEXTLEN, index, 0);
            std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
            const LRESULT copied =
                SendMessageW(combo.handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
            // Trims the buffer to the copied length, which drops the terminator. A failed copy
            // leaves an empty string.
            text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
            texts.push_back(text);
        }
        return texts;
    }

    // The part of the selection field where the selected item's text goes.
    RECT textArea() const
    {
        const RECT field = rectOf(combo);
        const UI::Theme& theme = window.theme;
        // With a focusInset of 2, a padding of 4 and a field from x 20 to 220 and y 20 to 44, the
        // text area runs from 24 to 220 minus the arrow width minus 4 across, and from 23 to 41
        // down.
        const int inset = theme.comboBox.focusInset + 1;
        return {field.left + theme.padding, field.top + inset, field.right - theme.comboArrowWidth - theme.padding,
                field.bottom - inset};
    }

    RECT arrowBox() const
    {
        const RECT field = rectOf(combo);
        // The arrow box lies one pixel inside the field's top, right and bottom edges, so the
        // border is left out of glyph scans.
        return {field.right - window.theme.comboArrowWidth, field.top + 1, field.right - 1, field.bottom - 1};
    }

    void focusCombo()
    {
        combo.focus();
        ASSERT_TRUE(settleUntil([this] { return combo.hasFocus(); }));
    }

    testing::AssertionResult fieldPaintedIn(const DibCanvas& shot, ControlState state) const
    {
        const UI::BoxStyle& box = window.theme.comboBox;
        return paintedBox(shot, rectOf(combo), box.border[state], box.borderWidth[state], box.back[state], false);
    }

    WatchedComboBox combo{window};
};

struct Step {
    const char* name;
    // run changes the control, and texts is what all four views of the list must hold afterwards.
    std::function<void(WatchedComboBox&)> run;
    std::vector<std::wstring> texts;
};

TEST_F(ComboBoxTest, ItemsStayInStepWithTheNativeList)
{
    // Includes clearing a list that is already empty and adding after a clear, where a stale
    // native entry would show up.
    const Step steps[] = {
        {"add A", [](WatchedComboBox& box) { EXPECT_TRUE(box.addItem(L"A")); }, {L"A"}},
        {"add B", [](WatchedComboBox& box) { EXPECT_TRUE(box.addItem(L"B")); }, {L"A", L"B"}},
        {"clear", [](WatchedComboBox& box) { box.clear(); }, {}},
        {"clear empty", [](WatchedComboBox& box) { box.clear(); }, {}},
        {"add C", [](WatchedComboBox& box) { EXPECT_TRUE(box.addItem(L"C")); }, {L"C"}},
    };
    for (const Step& step : steps) {
        step.run(combo);
        // Compares the control's texts, the count of its per-item colours, and the native count
        // and texts, so that no view drifts from the others.
        EXPECT_EQ(combo.itemTexts, step.texts) << step.name;
        EXPECT_EQ(combo.itemColors.size(), step.texts.size()) << step.name;
        EXPECT_EQ(nativeCount(), static_cast<LRESULT>(step.texts.size())) << step.name;
        EXPECT_EQ(nativeTexts(), step.texts) << step.name;
    }
}

// WM_GETTEXT is what a screen reader asks the field for: the selected line.
TEST_F(ComboBoxTest, WindowTextIsTheSelectedLine)
{
    ASSERT_TRUE(combo.addItem(L"QLN2701 - Quillon Q27"));
    ASSERT_TRUE(combo.addItem(L"OKL2402 - Office 24"));
    // Selects the second item and then the first, so text left over from the previous selection
    // would fail the second check.
    for (const auto& [index, expected] : {std::pair<WPARAM, const wchar_t*>{1, L"OKL2402 - Office 24"},
                                          std::pair<WPARAM, const wchar_t*>{0, L"QLN2701 - Quillon Q27"}}) {
        SendMessageW(combo.handle(), CB_SETCURSEL, index, 0);
        wchar_t text[64] = {};
        // The buffer size of 64 characters includes the terminator.
        SendMessageW(combo.handle(), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, expected);
    }
}

class ComboBoxRefusalTest : public ComboBoxTest, public testing::WithParamInterface<LRESULT> {};

TEST_P(ComboBoxRefusalTest, ItemTheListRefusesIsNotKept)
{
    ASSERT_TRUE(combo.addItem(L"A"));
    const LRESULT refusal = GetParam();
    // The handler answers CB_ADDSTRING in place of the native control, so nothing is added.
    // addItem must report failure and keep neither the text nor a colour for the item.
    combo.setMessageHandler(CB_ADDSTRING, [refusal](WPARAM, LPARAM, UINT) { return refusal; });
    EXPECT_FALSE(combo.addItem(L"B"));
    EXPECT_EQ(combo.itemTexts, std::vector<std::wstring>{L"A"});
    EXPECT_EQ(combo.itemColors.size(), 1u);
    EXPECT_EQ(nativeCount(), 1);
}

// Both refusals the native list can give, out of memory and general error, are tried.
INSTANTIATE_TEST_SUITE_P(Answers, ComboBoxRefusalTest, testing::Values(LRESULT{CB_ERR}, LRESULT{CB_ERRSPACE}));

class ComboBoxClearTest : public ComboBoxTest, public testing::WithParamInterface<int> {};

TEST_P(ComboBoxClearTest, ClearEmptiesTheListOnlyWhenItHoldsItems)
{
    const int items = GetParam();
    for (int i = 0; i < items; ++i) {
        ASSERT_TRUE(combo.addItem(L"Item " + std::to_wstring(i)));
    }
    // Clears the record of messages from setup, so only the traffic caused by clear() is counted.
    combo.nativeMessages.clear();
    combo.clear();
    // With items, clear must send CB_RESETCONTENT. With none, it must send the native control
    // nothing at all.
    EXPECT_EQ(combo.nativeSaw(CB_RESETCONTENT, 0), items > 0);
    EXPECT_EQ(combo.nativeMessages.empty(), items == 0) << "an empty control is left alone";
    EXPECT_EQ(nativeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Items, ComboBoxClearTest, testing::Values(0, 1, 3));

struct ItemCase {
    const char* name;
    UINT itemID;
    UINT state;
    // Which theme's colours, and which pair of them.
    bool lightColors;
    // selected picks the selected pair of colours over the normal one. text says whether text
    // pixels are expected, and focusRect whether a focus line is expected.
    bool selected;
    bool text;
    bool focusRect;
};

// Item 0 is added under the light theme, item 1 under the dark one, which
// is the theme in force while they are drawn; item 2 does not exist.
const ItemCase itemCases[] = {
    {"LightItem", 0, 0, true, false, true, false},
    {"LightItemSelected", 0, ODS_SELECTED, true, true, true, false},
    {"DarkItem", 1, 0, false, false, true, false},
    {"DarkItemSelected", 1, ODS_SELECTED, false, true, true, false},
    {"UnknownItem", 2, 0, false, false, false, false},
    {"NoItem", static_cast<UINT>(-1), ODS_SELECTED, false, true, false, false},
    {"Focused", 0, ODS_FOCUS, true, false, true, true},
    {"FocusWithoutRectangle", 0, ODS_FOCUS | ODS_NOFOCUSRECT, true, false, true, false},
};

class ComboBoxItemTest : public ComboBoxTest, public testing::WithParamInterface<ItemCase> {};

// Each item keeps the colours of the theme in force when it was added, so item 0 draws light even
// though the dark theme is current.
TEST_P(ComboBoxItemTest, ItemIsDrawnInTheColoursOfItsTime)
{
    const ItemCase& item = GetParam();
    const UI::Theme light = UI::lightTheme(window.dpi);
    const UI::Theme dark = UI::darkTheme(window.dpi);
    ASSERT_TRUE(combo.setTheme(light));
    ASSERT_TRUE(combo.addItem(L"Light item"));
    ASSERT_TRUE(combo.setTheme(dark));
    ASSERT_TRUE(combo.addItem(L"Dark item"));

    // A magenta background shows any drawing outside the item's rectangle, which the last check
    // looks for.
    DibCanvas canvas(160, 40, RGB(255, 0, 255));
    DRAWITEMSTRUCT request{};
    request.CtlType = ODT_COMBOBOX;
    request.itemID = item.itemID;
    request.itemAction = ODA_DRAWENTIRE;
    request.itemState = item.state;
    request.hwndItem = combo.handle();
    request.hDC = canvas.dc();
    request.rcItem = {0, 10, 160, 30};
    // Built the way the native control would ask. The window must pass the request to the combo by
    // hwndItem and answer TRUE.
    EXPECT_EQ(SendMessageW(window.hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&request)), TRUE);

    const UI::ItemColors& colors = (item.lightColors ? light : dark).comboList.items;
    const UI::ColorPair& pair = item.selected ? colors.selected : colors.normal;
    // Item 2 and -1 have no stored colours, yet they still fill with the dark theme's colours. The
    // NoItem case, -1 with ODS_SELECTED, expects the dark selected pair.
    EXPECT_EQ(mostCommonColor(canvas, request.rcItem), pair.back);
    // Leaves a one-pixel margin inside the item's rows 10 to 30, and starts just past the padding
    // where text begins.
    const RECT textArea{dark.padding + 1, 11, 150, 29};
    EXPECT_EQ(!canvas.filled(textArea, pair.back), item.text);
    // A focus line is expected only with ODS_FOCUS and without ODS_NOFOCUSRECT.
    EXPECT_EQ(focusLineDrawn(canvas, request.rcItem, dark.comboList.focusInset, pair.back), item.focusRect);
    EXPECT_TRUE(canvas.filled({0, 0, 160, 10}, RGB(255, 0, 255))) << "drawn outside the item";
}

INSTANTIATE_TEST_SUITE_P(Items, ComboBoxItemTest, testing::ValuesIn(itemCases),
                         [](const testing::TestParamInfo<ItemCase>& item) { return item.param.name; });

struct SelectionCase {
    const char* name;
    int selection;
    // selection is the index passed to CB_SETCURSEL. text says whether the field should show text
    // pixels.
    bool text;
};

// Index 2 is an item that reached the native list without the control.
const SelectionCase selectionCases[] = {
    {"First", 0, true},
    {"Second", 1, true},
    {"None", -1, false},
    {"BeyondTheItems", 2, false},
};

class ComboBoxSelectionTest : public ComboBoxTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(ComboBoxSelectionTest, SelectionFieldShowsTheSelectedItemOnly)
{
    ASSERT_TRUE(combo.addItem(L"Monitor one"));
    ASSERT_TRUE(combo.addItem(L"Monitor two"));
    // Sent straight to the native list, bypassing addItem, so index 2 exists natively but has no
    // text in the control.
    SendMessageW(combo.handle(), CB_ADDSTRING, 0, 0);
    // -1 clears the selection.
    SendMessageW(combo.handle(), CB_SETCURSEL, static_cast<WPARAM>(GetParam().selection), 0);
    focusCombo();
    const auto shot = capture();
    const UI::BoxStyle& box = window.theme.comboBox;
    const COLORREF back = box.back[ControlState::Focused];
    EXPECT_TRUE(fieldPaintedIn(*shot, ControlState::Focused));
    // Text appears only for items the control knows, and the arrow glyph and focus line are drawn
    // in every case.
    EXPECT_EQ(!shot->filled(textArea(), back), GetParam().text);
    EXPECT_FALSE(shot->filled(arrowBox(), back)) << "no drop-down arrow";
    EXPECT_TRUE(focusLineDrawn(*shot, rectOf(combo), box.focusInset, back));
}

INSTANTIATE_TEST_SUITE_P(Selections, ComboBoxSelectionTest, testing::ValuesIn(selectionCases),
                         [](const testing::TestParamInfo<SelectionCase>& selection) { return selection.param.name; });

TEST_F(ComboBoxTest, OpenListPaintsTheFieldPressedWithoutFocusRectangle)
{
    ASSERT_TRUE(combo.addItem(L"Monitor one"));
    focusCombo();
    SendMessageW(combo.handle(), CB_SHOWDROPDOWN, TRUE, 0);
    // The list is shown through the message queue, so the test pumps until it is visible.
    ASSERT_TRUE(settleUntil([this] { return IsWindowVisible(combo.listWindow) != FALSE; }));
    const auto shot = capture();
    const UI::BoxStyle& box = window.theme.comboBox;
    EXPECT_TRUE(fieldPaintedIn(*shot, ControlState::Pressed));
    EXPECT_FALSE(focusLineDrawn(*shot, rectOf(combo), box.focusInset, box.back[ControlState::Pressed]));
    // Once the list closes, the field returns to the Focused look.
    SendMessageW(combo.handle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_TRUE(fieldPaintedIn(*capture(), ControlState::Focused));
}

// The hook function cannot capture state, so the log and the real function live in globals that
// the test resets before the hook is installed.
std::vector<HWND> redrawn;
decltype(&RedrawWindow) realRedrawWindow = nullptr;

// Logs the window and then calls the real function, so the repaint still happens.
BOOL WINAPI recordRedraw(HWND window, const RECT* rect, HRGN region, UINT flags)
{
    redrawn.push_back(window);
    return realRedrawWindow(window, rect, region, flags);
}

class ComboBoxLeaveTest : public ComboBoxTest, public testing::WithParamInterface<bool> {};

TEST_P(ComboBoxLeaveTest, LeavingRepaintsOnlyAClosedList)
{
    const bool open = GetParam();
    ASSERT_TRUE(combo.addItem(L"Monitor one"));
    focusCombo();
    // The parameter decides whether the list is open when the pointer leaves.
    SendMessageW(combo.handle(), CB_SHOWDROPDOWN, open, 0);
    settle();
    // Set directly, so the leave message has a hot state to clear without real pointer movement.
    combo.hot = true;
    redrawn.clear();
    {
        // Counts the toolkit's repaint requests only: the native control
        // calls the system directly.
        ImportHook hook("user32.dll", "RedrawWindow", reinterpret_cast<void*>(&recordRedraw));
        // Taken from the hook before the message is sent, because recordRedraw forwards to it.
        realRedrawWindow = hook.original<decltype(&RedrawWindow)>();
        SendMessageW(combo.handle(), WM_MOUSELEAVE, 0, 0);
    }
    EXPECT_FALSE(combo.hot);
    // An open list gets no repaint request. A closed one gets exactly one, for the combo itself.
    // In both cases the message must still reach the native control.
    EXPECT_EQ(redrawn, open ? std::vector<HWND>{} : std::vector<HWND>{combo.handle()});
    EXPECT_TRUE(combo.nativeSaw(WM_MOUSELEAVE, 0));
    // Closes the list again in the open case.
    SendMessageW(combo.handle(), CB_SHOWDROPDOWN, FALSE, 0);
}

INSTANTIATE_TEST_SUITE_P(List, ComboBoxLeaveTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& open) { return open.param ? "Open" : "Closed"; });

struct ComboHoverCase {
    const char* name;
    bool focused;
    // over is the state painted while the pointer is on the field, and left is the state after it
    // leaves.
    ControlState over;
    ControlState left;
};

const ComboHoverCase comboHoverCases[] = {
    {"Unfocused", false, ControlState::Hot, ControlState::Normal},
    {"Focused", true, ControlState::HotFocused, ControlState::Focused},
};

class ComboBoxHoverTest : public ComboBoxTest, public testing::WithParamInterface<ComboHoverCase> {};

TEST_P(ComboBoxHoverTest, PointerOverTheFieldPaintsItHot)
{
    if (GetParam().focused) {
        focusCombo();
    }
    pointAt(combo);
    ASSERT_TRUE(settleUntil([this] { return combo.hot; }));
    EXPECT_TRUE(fieldPaintedIn(*capture(), GetParam().over));
    parkPointer();
    ASSERT_TRUE(settleUntil([this] { return !combo.hot; }));
    EXPECT_TRUE(fieldPaintedIn(*capture(), GetParam().left));
}

INSTANTIATE_TEST_SUITE_P(Focus, ComboBoxHoverTest, testing::ValuesIn(comboHoverCases),
                         [](const testing::TestParamInfo<ComboHoverCase>& hover) { return hover.param.name; });

TEST_F(ComboBoxTest, DisabledFieldIsPaintedDisabled)
{
    ASSERT_TRUE(combo.addItem(L"Monitor one"));
    SendMessageW(combo.handle(), CB_SETCURSEL, 0, 0);
    // Forcing hot before disabling shows that the disabled look takes precedence over hot.
    combo.hot = true;
    ASSERT_TRUE(combo.disable());
    EXPECT_TRUE(fieldPaintedIn(*capture(), ControlState::Disabled));
}

struct ArrowCase {
    const char* name;
    UI::Theme (*make)(int);
    // highContrast switches to high-contrast system colours for the test. lightGlyph says whether
    // the glyph should be lighter than the face rather than darker.
    bool highContrast;
    bool lightGlyph;
};

// Wine's own system colours have a light face; high contrast black a black one.
const ArrowCase arrowCases[] = {
    {"Light", UI::lightTheme, false, false},
    {"Dark", UI::darkTheme, false, true},
    {"System", UI::systemColorTheme, false, false},
    {"HighContrast", UI::systemColorTheme, true, true},
};

class ComboBoxArrowTest : public ComboBoxTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ComboBoxArrowTest, ArrowStandsOutFromTheFace)
{
    std::optional<HighContrastColors> highContrast;
    if (GetParam().highContrast) {
        // Emplaced only in the high-contrast case, and kept until the test ends, so the theme
        // below is built under those colours.
        highContrast.emplace();
    }
    window.theme = GetParam().make(window.dpi);
    ASSERT_TRUE(combo.setTheme(window.theme));
    const auto shot = capture();
    const RECT arrow = arrowBox();
    const COLORREF back = window.theme.comboBox.back[ControlState::Normal];
    EXPECT_TRUE(fieldPaintedIn(*shot, ControlState::Normal));
    // The glyph: the pixels of the arrow box that differ most from the face.
    int darkest = 255 * 3;
    // Colours are compared by the sum of their three channels, ranging from 0 to 765.
    int lightest = 0;
    for (int y = arrow.top; y < arrow.bottom; ++y) {
        for (int x = arrow.left; x < arrow.right; ++x) {
            const COLORREF seen = shot->pixel(x, y);
            const int sum = GetRValue(seen) + GetGValue(seen) + GetBValue(seen);
            darkest = std::min(darkest, sum);
            lightest = std::max(lightest, sum);
        }
    }
    // The glyph must differ from the face by more than 0x60 per channel on average. For a white
    // face the sum is 765, so the darkest pixel must sum below 477.
    const int face = GetRValue(back) + GetGValue(back) + GetBValue(back);
    if (GetParam().lightGlyph) {
        EXPECT_GT(lightest, face + 3 * 0x60);
    } else {
        EXPECT_LT(darkest, face - 3 * 0x60);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ComboBoxArrowTest, testing::ValuesIn(arrowCases),
                         [](const testing::TestParamInfo<ArrowCase>& arrow) { return arrow.param.name; });

class ComboBoxArrowDpiTest : public ComboBoxTest, public testing::WithParamInterface<int> {};

// The glyph grows with the arrow box, which the theme scales with the DPI: a
// glyph of the 96-dpi size would fill less than a third of the box at 144
// or 192 dpi. It stays in the middle of the box.
TEST_P(ComboBoxArrowDpiTest, GlyphScalesWithTheArrowBox)
{
    window.theme = UI::lightTheme(GetParam());
    ASSERT_TRUE(combo.setTheme(window.theme));
    const auto shot = capture();
    const RECT arrow = arrowBox();
    const COLORREF back = window.theme.comboBox.back[ControlState::Normal];
    const int face = GetRValue(back) + GetGValue(back) + GetBValue(back);
    // Starts inverted, with left at the box's right and top at its bottom, so the first dark pixel
    // sets every side. If no pixel is dark enough, left stays at or past right and the ASSERT
    // stops the test.
    RECT glyph{arrow.right, arrow.bottom, arrow.left, arrow.top};
    for (int y = arrow.top; y < arrow.bottom; ++y) {
        for (int x = arrow.left; x < arrow.right; ++x) {
            const COLORREF seen = shot->pixel(x, y);
            if (GetRValue(seen) + GetGValue(seen) + GetBValue(seen) < face - 3 * 0x60) {
                glyph = {std::min<LONG>(glyph.left, x), std::min<LONG>(glyph.top, y),
                         std::max<LONG>(glyph.right, x + 1), std::max<LONG>(glyph.bottom, y + 1)};
            }
        }
    }
    ASSERT_LT(glyph.left, glyph.right) << "no glyph";
    const int boxWidth = window.theme.comboArrowWidth;
    // The glyph must span at least a third of the box width: for a 30-pixel box, at least 10
    // pixels.
    EXPECT_GE(3 * (glyph.right - glyph.left), boxWidth) << "glyph " << glyph.right - glyph.left << " of " << boxWidth;
    // Its height must be at least about half its width: a glyph 9 pixels wide must be at least 4
    // rows tall.
    EXPECT_GE(2 * (glyph.bottom - glyph.top), glyph.right - glyph.left - 1);
    // The gaps to the left and right of the glyph may differ by at most 2 pixels.
    EXPECT_LE(std::abs((glyph.left - arrow.left) - (arrow.right - glyph.right)), 2);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ComboBoxArrowDpiTest, testing::Values(96, 144, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param) + "dpi"; });

TEST_F(ComboBoxTest, FontSetsTheItemHeight)
{
    const UI::Font tall(window.theme.fontFace, 2 * window.theme.fontHeight);
    ASSERT_TRUE(combo.setFont(tall));
    // Setting a font must resize the field's items to the font's height.
    EXPECT_EQ(SendMessageW(combo.handle(), CB_GETITEMHEIGHT, 0, 0), tall.metrics().tmHeight);
    EXPECT_EQ(combo.font().handle(), tall.handle());
}

TEST_F(ComboBoxTest, RefusedItemHeightKeepsTheFont)
{
    const HFONT before = combo.font().handle();
    // The native control refuses the new item height, so setFont must fail and leave the old font
    // in both the control and the native window.
    combo.setMessageHandler(CB_SETITEMHEIGHT, [](WPARAM, LPARAM, UINT) -> LRESULT { return CB_ERR; });
    EXPECT_FALSE(combo.setFont(UI::Font(window.theme.fontFace, 30)));
    EXPECT_EQ(combo.font().handle(), before);
    EXPECT_EQ(SendMessageW(combo.handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(before));
}

// Replaces GetComboBoxInfo with a function that always fails.
BOOL WINAPI refuseComboBoxInfo(HWND, COMBOBOXINFO*)
{
    return FALSE;
}

TEST_F(ComboBoxTest, MissingComboBoxInformationRaisesAndLeavesNoWindow)
{
    // Counts the window's direct children before and after, to show that a failed construction
    // leaves no child window behind.
    const auto children = [this] {
        int count = 0;
        for (HWND child = GetWindow(window.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            ++count;
        }
        return count;
    };
    const int before = children();
    ImportHook hook("user32.dll", "GetComboBoxInfo", reinterpret_cast<void*>(&refuseComboBoxInfo));
    // Constructing the control must raise with this exact message.
    EXPECT_EQ(raisedBy([this] { UI::Controls::ComboBox failing(window); }), L"GetComboBoxInfo failed.");
    EXPECT_EQ(children(), before);
}

TEST_F(ComboBoxTest, KeepsItsListWindow)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo.handle(), &info));
    // The list window the control keeps must be the one the system reports for it.
    EXPECT_EQ(combo.listWindow, info.hwndList);
    EXPECT_NE(combo.listWindow, nullptr);
}

}
