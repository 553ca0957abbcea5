/*
 * Checks the text box wrapper over the native edit control in single-line, writable multi-line and
 * read-only multi-line styles. Tests cover which text changes run the EN_CHANGE and EN_UPDATE
 * handlers, reading and writing the live text, Tab and Ctrl+A, and typing into the box. They also
 * cover the client area the non-client handling leaves inside the padding, including vertical
 * centring and very small windows, recentring after a font change, painting in the theme's normal
 * and disabled colours, the border while the pointer hovers, and the frame not repainting while
 * idle. WatchedTextBox exposes the box's hot and settingText members to the tests.
 */
#include "ui/controls/TextBox.h"
#include "controls/support/ControlsTest.h"
#include "controls/support/NativeWatch.h"
#include "controls/support/PaintChecks.h"
#include "ui/controls/Button.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using UI::ControlState;

// The main window's data view.
constexpr DWORD dataViewStyle =
    WS_TABSTOP | ES_WANTRETURN | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
// Multi-line and editable, with Enter inserting a line break.
constexpr DWORD writableMultiLine = WS_TABSTOP | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
// A single-line edit that scrolls horizontally.
constexpr DWORD singleLine = WS_TABSTOP | ES_AUTOHSCROLL;

class WatchedTextBox : public NativeWatch<UI::Controls::TextBox> {
public:
    using NativeWatch::NativeWatch;
    using TextBox::hot;
    using TextBox::settingText;
};

// The client area of a window, in the window's own coordinates.
RECT clientInWindow(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -outer.left, -outer.top);
    return client;
}

class TextBoxTest : public ControlsTest {
protected:
    // A box of the given style at (20, 20) and a button after it in the tab order.
    void make(DWORD style, int width = 240, int height = 100)
    {
        // Each call replaces the previous box and button, so a test can pick its style before
        // anything is placed.
        box = std::make_unique<WatchedTextBox>(window, L"", style);
        next = std::make_unique<UI::Controls::Button>(window, L"Next");
        place(*box, 20, 20, width, height);
        // The button sits 10 pixels below the box and follows it in the tab order.
        place(*next, 20, 20 + height + 10, window.theme.buttonWidth, window.theme.buttonHeight);
    }

    void focusBox()
    {
        box->focus();
        ASSERT_TRUE(settleUntil([this] { return box->hasFocus(); }));
    }

    std::pair<DWORD, DWORD> selection() const
    {
        DWORD start = 0;
        DWORD end = 0;
        // EM_GETSEL writes the start and end of the selection into the two DWORDs.
        SendMessageW(box->handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // The border in a state's colour and width, around a face in the pair's back colour.
    testing::AssertionResult paintedIn(const DibCanvas& shot, ControlState state, const UI::ColorPair& pair) const
    {
        const UI::FrameStyle& frame = window.theme.textBox;
        // The border colour and width come from the given state, while the face is checked against
        // the background of the given pair.
        return paintedBox(shot, rectOf(*box), frame.border[state], frame.borderWidth[state], pair.back);
    }

    std::unique_ptr<WatchedTextBox> box;
    std::unique_ptr<UI::Controls::Button> next;
};

struct ChangeCase {
    const char* name;
    DWORD style;
    std::function<void(UI::Controls::TextBox&)> change;
    int notifications;
};

// The three ways to change the text are the wrapper's setText, typing one character, and
// WM_SETTEXT sent straight to the window.
void setText(UI::Controls::TextBox& box)
{
    EXPECT_TRUE(box.setText(L"00 FF"));
}

void type(UI::Controls::TextBox& box)
{
    SendMessageW(box.handle(), WM_CHAR, L'x', 1);
}

void setTextElsewhere(UI::Controls::TextBox& box)
{
    SendMessageW(box.handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ab"));
}

// A multi-line edit reports no change for WM_SETTEXT at all; a single-line
// one does, which is what setText keeps from the handlers.
const ChangeCase changeCases[] = {
    {"SingleLineSetText", singleLine, setText, 0},
    {"SingleLineTyping", singleLine, type, 1},
    {"SingleLineTextSetElsewhere", singleLine, setTextElsewhere, 1},
    {"MultiLineSetText", writableMultiLine, setText, 0},
    {"MultiLineTyping", writableMultiLine, type, 1},
};

class TextBoxChangeTest : public TextBoxTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(TextBoxChangeTest, OnlyChangesFromElsewhereRunTheChangeHandlers)
{
    make(GetParam().style);
    int changes = 0;
    int updates = 0;
    box->setNotificationHandler(EN_CHANGE, [&] { ++changes; });
    box->setNotificationHandler(EN_UPDATE, [&] { ++updates; });
    GetParam().change(*box);
    EXPECT_EQ(changes, GetParam().notifications);
    EXPECT_EQ(updates, GetParam().notifications);
    // settingText is clear again once setText returns.
    EXPECT_FALSE(box->settingText);
    EXPECT_FALSE(box->text().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, TextBoxChangeTest, testing::ValuesIn(changeCases),
                         [](const testing::TestParamInfo<ChangeCase>& change) { return change.param.name; });

TEST_F(TextBoxTest, TextIsTheWindowsLiveText)
{
    make(dataViewStyle);
    // The texts include a line break, a 4000-character string and the empty string, and each must
    // read back unchanged.
    const std::wstring texts[] = {L"No data", L"00 FF FF FF FF FF FF 00\r\n4C 2D", std::wstring(4000, L'7'), L""};
    for (const std::wstring& text : texts) {
        EXPECT_TRUE(box->setText(text));
        EXPECT_EQ(box->text(), text);
    }
    // text() reads what the window holds, so text set with WM_SETTEXT shows up too.
    SendMessageW(box->handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"set elsewhere"));
    EXPECT_EQ(box->text(), L"set elsewhere");
}

TEST_F(TextBoxTest, RefusedTextReadsAsEmpty)
{
    make(dataViewStyle);
    ASSERT_TRUE(box->setText(L"abc"));
    // When WM_GETTEXT copies nothing, text() returns an empty string, not the earlier "abc".
    box->setMessageHandler(WM_GETTEXT, [](WPARAM, LPARAM, UINT) -> LRESULT { return 0; });
    EXPECT_EQ(box->text(), L"");
}

struct StyleCase {
    const char* name;
    DWORD style;
};

const StyleCase styleCases[] = {
    {"DataView", dataViewStyle},
    {"WritableMultiLine", writableMultiLine},
    {"SingleLine", singleLine},
};

class TextBoxKeyTest : public TextBoxTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(TextBoxKeyTest, TabMovesTheFocusOn)
{
    make(GetParam().style);
    ASSERT_TRUE(box->setText(L"00 FF"));
    focusBox();
    PostMessageW(box->handle(), WM_KEYDOWN, VK_TAB, 1);
    // Repeat count 1, key down before, being released.
    PostMessageW(box->handle(), WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    pumpDialog();
    EXPECT_TRUE(next->hasFocus());
    // Tab moved the focus on without inserting anything, in all three styles.
    EXPECT_EQ(box->text(), L"00 FF");
}

TEST_P(TextBoxKeyTest, CtrlASelectsAllText)
{
    make(GetParam().style);
    const std::wstring text = L"00 FF FF FF";
    ASSERT_TRUE(box->setText(text));
    focusBox();
    // Collapses the selection to position 2 so Ctrl+A has something to change.
    SendMessageW(box->handle(), EM_SETSEL, 2, 2);
    typeKeys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
    pumpDialog();
    EXPECT_EQ(selection(), std::make_pair(DWORD{0}, static_cast<DWORD>(text.size())));
    EXPECT_EQ(box->text(), text);
    // Ctrl+A also produces a WM_CHAR with code 1, which must not reach the native edit.
    EXPECT_FALSE(box->nativeSaw(WM_CHAR, 1)) << "the edit would beep or insert the character";
}

INSTANTIATE_TEST_SUITE_P(Styles, TextBoxKeyTest, testing::ValuesIn(styleCases),
                         [](const testing::TestParamInfo<StyleCase>& style) { return style.param.name; });

TEST_F(TextBoxTest, OtherCharactersReachTheEdit)
{
    make(writableMultiLine);
    focusBox();
    // Without Shift, 'B' and 'C' type lower-case letters. Enter inserts CR LF because the style
    // has ES_WANTRETURN.
    typeKeys({{'B', true}, {'B', false}, {VK_RETURN, true}, {VK_RETURN, false}, {'C', true}, {'C', false}});
    pumpDialog();
    EXPECT_EQ(box->text(), L"b\r\nc");
}

struct InsetCase {
    const char* name;
    DWORD style;
    int width;
    int height;
};

// The single-line heights are taller than, well above and below one line of the font.
const InsetCase insetCases[] = {
    {"MultiLine", dataViewStyle, 240, 100},
    {"SingleLine", singleLine, 240, 23},
    {"TallSingleLine", singleLine, 240, 61},
    {"ShortSingleLine", singleLine, 240, 12},
};

class TextBoxInsetTest : public TextBoxTest, public testing::WithParamInterface<InsetCase> {};

TEST_P(TextBoxInsetTest, ClientAreaIsInsetByThePadding)
{
    const InsetCase& inset = GetParam();
    make(inset.style, inset.width, inset.height);
    const int padding = window.theme.padding;
    int vertical = padding;
    if (!(inset.style & ES_MULTILINE)) {
        // Centred on one line of the font; a box lower than the line gets no inset.
        vertical = std::max(0, (inset.height - static_cast<int>(uiFont.metrics().tmHeight)) / 2);
    }
    // The padding always insets left and right. Top and bottom use the vertical inset worked out
    // above.
    const RECT expected{padding, vertical, inset.width - padding, inset.height - vertical};
    const RECT client = clientInWindow(box->handle());
    EXPECT_TRUE(EqualRect(&client, &expected))
        << client.left << "," << client.top << "," << client.right << "," << client.bottom;
}

INSTANTIATE_TEST_SUITE_P(Boxes, TextBoxInsetTest, testing::ValuesIn(insetCases),
                         [](const testing::TestParamInfo<InsetCase>& inset) { return inset.param.name; });

struct TinyCase {
    const char* name;
    DWORD style;
    RECT window;
};

// The windows are an empty rectangle, one narrower or lower than the padding on both sides, and a
// single-line box lower than a line of text.
const TinyCase tinyCases[] = {
    {"Empty", dataViewStyle, {0, 0, 0, 0}},
    {"NarrowerThanThePadding", dataViewStyle, {10, 10, 15, 50}},
    {"LowerThanThePadding", dataViewStyle, {10, 10, 100, 13}},
    {"LowerThanTheLine", singleLine, {10, 10, 100, 14}},
};

class TextBoxTinyTest : public TextBoxTest, public testing::WithParamInterface<TinyCase> {};

TEST_P(TextBoxTinyTest, ClientAreaIsNeverInverted)
{
    make(GetParam().style);
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = GetParam().window;
    // Sends the calculation directly with a made-up window rectangle. The computed client
    // rectangle replaces rgrc[0].
    SendMessageW(box->handle(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    const RECT& client = params.rgrc[0];
    const RECT& outer = GetParam().window;
    // The client area may shrink to nothing but must never be inverted or reach outside the
    // window.
    EXPECT_LE(client.left, client.right);
    EXPECT_LE(client.top, client.bottom);
    EXPECT_GE(client.left, outer.left);
    EXPECT_LE(client.right, outer.right);
    EXPECT_GE(client.top, outer.top);
    EXPECT_LE(client.bottom, outer.bottom);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextBoxTinyTest, testing::ValuesIn(tinyCases),
                         [](const testing::TestParamInfo<TinyCase>& tiny) { return tiny.param.name; });

class TextBoxFontTest : public TextBoxTest, public testing::WithParamInterface<int> {};

TEST_P(TextBoxFontTest, NewFontRecentresASingleLineAndDropsTheMargins)
{
    make(singleLine, 240, 61);
    // Sets 5-pixel margins that the new font must remove again, as EM_GETMARGINS returning 0
    // shows.
    SendMessageW(box->handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(5, 5));
    const UI::Font font(window.theme.fontFace, GetParam());
    ASSERT_TRUE(box->setFont(font));
    EXPECT_EQ(SendMessageW(box->handle(), EM_GETMARGINS, 0, 0), 0);
    // For example, a tmHeight of 24 would give (61 - 24) / 2 = 18 as the top inset.
    const int vertical = (61 - static_cast<int>(font.metrics().tmHeight)) / 2;
    EXPECT_EQ(clientInWindow(box->handle()).top, vertical);
    // Recentring changes only the client area; the box keeps its outer height.
    EXPECT_EQ(box->height(), 61);
}

INSTANTIATE_TEST_SUITE_P(Heights, TextBoxFontTest, testing::Values(12, 24, 40));

struct PaintCase {
    const char* name;
    UI::Theme (*make)(int);
    DWORD style;
};

const PaintCase paintCases[] = {
    {"LightDataView", UI::lightTheme, dataViewStyle},        {"DarkDataView", UI::darkTheme, dataViewStyle},
    {"SystemDataView", UI::systemColorTheme, dataViewStyle}, {"DarkWritable", UI::darkTheme, writableMultiLine},
    {"LightSingleLine", UI::lightTheme, singleLine},
};

class TextBoxPaintTest : public TextBoxTest, public testing::WithParamInterface<PaintCase> {};

TEST_P(TextBoxPaintTest, DisabledBoxPaintsItselfInTheDisabledColours)
{
    window.theme = GetParam().make(window.dpi);
    ASSERT_TRUE(window.setTheme(window.theme));
    // The box is made after the window's theme is set and is then given the same theme itself.
    make(GetParam().style);
    ASSERT_TRUE(box->setTheme(window.theme));
    ASSERT_TRUE(box->setText(L"00 FF FF FF"));
    const UI::ItemColors& colors = window.theme.textBox.colors;
    ASSERT_TRUE(box->disable());
    auto shot = capture();
    EXPECT_TRUE(paintedIn(*shot, ControlState::Disabled, colors.disabled));
    // The text stays visible while disabled, so the face is not all one colour.
    EXPECT_FALSE(shot->filled(rectOf(*box), colors.disabled.back)) << "no text";
    ASSERT_TRUE(box->enable());
    shot = capture();
    EXPECT_TRUE(paintedIn(*shot, ControlState::Normal, colors.normal));
    EXPECT_FALSE(shot->filled(rectOf(*box), colors.normal.back)) << "no text";
}

INSTANTIATE_TEST_SUITE_P(Themes, TextBoxPaintTest, testing::ValuesIn(paintCases),
                         [](const testing::TestParamInfo<PaintCase>& paint) { return paint.param.name; });

struct BoxHoverCase {
    const char* name;
    bool focused;
    ControlState over;
    ControlState left;
};

// While the pointer is over the box, an unfocused box shows Hot and a focused one HotFocused.
// After the pointer leaves, it shows Normal or Focused.
const BoxHoverCase boxHoverCases[] = {
    {"Unfocused", false, ControlState::Hot, ControlState::Normal},
    {"Focused", true, ControlState::HotFocused, ControlState::Focused},
};

class TextBoxHoverTest : public TextBoxTest, public testing::WithParamInterface<BoxHoverCase> {};

TEST_P(TextBoxHoverTest, BorderFollowsPointerAndFocus)
{
    make(dataViewStyle);
    ASSERT_TRUE(box->setText(L"00 FF"));
    if (GetParam().focused) {
        focusBox();
    }
    const UI::ColorPair& normal = window.theme.textBox.colors.normal;
    EXPECT_TRUE(paintedIn(*capture(), GetParam().left, normal));
    pointAt(*box);
    // The hot flag is set from pointer messages, so the test pumps until it changes.
    ASSERT_TRUE(settleUntil([this] { return box->hot; }));
    EXPECT_TRUE(paintedIn(*capture(), GetParam().over, normal));
    // Moves the pointer off the box so that it leaves.
    parkPointer();
    ASSERT_TRUE(settleUntil([this] { return !box->hot; }));
    EXPECT_TRUE(paintedIn(*capture(), GetParam().left, normal));
}

INSTANTIATE_TEST_SUITE_P(Focus, TextBoxHoverTest, testing::ValuesIn(boxHoverCases),
                         [](const testing::TestParamInfo<BoxHoverCase>& hover) { return hover.param.name; });

TEST_F(TextBoxTest, IdleBoxStopsRepaintingItsFrame)
{
    make(dataViewStyle);
    int framePaints = 0;
    // The observer counts every WM_NCPAINT the box receives.
    box->setMessageObserver(WM_NCPAINT, [&](WPARAM, LPARAM, UINT) -> LRESULT {
        ++framePaints;
        return 0;
    });
    box->redraw();
    // The redraw must paint the frame at least once within the first 100 ms.
    settle(100);
    EXPECT_GE(framePaints, 1);
    framePaints = 0;
    // After that, 300 ms without input must bring no further frame paints.
    settle(300);
    EXPECT_EQ(framePaints, 0);
}

}
