/*
 * Tests the Details window that the main window's Details command opens. The fixture adds a
 * simulated AMD monitor holding a two-block EDID. openDetails clicks the command, lets pending
 * messages run and returns the window the main window keeps. shownLines and infoLines let a test
 * compare what the window shows with the lines BlockReport makes for the same data. The tests
 * follow the window through reads, loads, repairs, reopening, closing, keys, clipboard copy, theme
 * changes and DPI or size changes.
 */
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "procedures/BlockReport.h"
#include "support/TestBlocks.h"
#include "ui/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr wchar_t caption[] = L"Details test";

// The trailing 1 gives the base block one extension: the 256 bytes the read test expects.
const std::vector<std::uint8_t> office = TestBlocks::edid("OKL", 0x2402, "Office 24", 1);

bool contains(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DetailsTest : public MainWindowTest {
protected:
    DetailsTest()
    {
        addMonitor(amd, office);
    }

    DetailsWindow& openDetails()
    {
        click(window->detailsButton);
        // The click's messages must be handled before the window can be looked at.
        settle();
        EXPECT_TRUE(window->details);
        // A reference to the window the main window holds, so two calls can be compared by
        // address.
        return *window->details;
    }

    std::vector<std::wstring> shownLines() const
    {
        return splitLines(window->details->text.text());
    }

    // The lines oskal-cli info prints for the window's data, without the
    // indent it gives them under the file's name.
    std::vector<std::wstring> infoLines() const
    {
        std::vector<std::wstring> lines;
        for (const SummaryLines::Field& field : BlockReport::fields(*window->data)) {
            lines.push_back(BlockReport::line(field));
        }
        return lines;
    }

    static void press(HWND target, UINT message, WPARAM key)
    {
        // An lParam of 1 is a repeat count of one, as a single key press sends.
        PostMessageW(target, message, key, 1);
    }
};

TEST_F(DetailsTest, TheWindowIsMadeOnlyByTheFirstDetailsCommand)
{
    open();
    EXPECT_FALSE(window->details);
    EXPECT_TRUE(window->detailsButton.isEnabled());
}

TEST_F(DetailsTest, WithNoDataItSaysNoDataInAWindowOwnedByTheMainWindow)
{
    open();
    const DetailsWindow& details = openDetails();
    EXPECT_TRUE(IsWindowVisible(details.hwnd));
    EXPECT_EQ(GetWindow(details.hwnd, GW_OWNER), window->hwnd);
    wchar_t title[32]{};
    GetWindowTextW(details.hwnd, title, 32);
    EXPECT_STREQ(title, L"Details");
    EXPECT_EQ(details.text.text(), L"No data");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DetailsTest, AfterAReadItShowsInfosLinesForTheBlock)
{
    open();
    openDetails();
    click(window->readEdidButton);
    const std::vector<std::wstring> lines = shownLines();
    EXPECT_EQ(lines, infoLines());
    // Besides matching infoLines, these lines are checked by their text, so a report that dropped
    // them would still fail here.
    for (const wchar_t* line :
         {L"kind: EDID", L"size: 256 (full size 256, declared size 256)", L"product ID: OKL2402",
          L"product name: Office 24", L"header: valid", L"extension block 1: valid", L"checksums: valid"}) {
        EXPECT_TRUE(contains(lines, line)) << testing::PrintToString(std::wstring(line));
    }
}

// Opened after the read, it shows what is there already.
TEST_F(DetailsTest, OpenedAfterAReadItShowsTheBlockAtOnce)
{
    open();
    click(window->readEdidButton);
    openDetails();
    EXPECT_EQ(shownLines(), infoLines());
    EXPECT_TRUE(contains(shownLines(), L"product name: Office 24"));
}

TEST_F(DetailsTest, ALoadReplacesTheLines)
{
    open();
    openDetails();
    click(window->readEdidButton);
    const auto loaded = DisplayDataPtr(std::make_unique<DisplayData>(TestBlocks::edid("OKL", 0x2402, "Desk 27")));
    // A load with no extension block must replace every line the read produced.
    window->acceptLoadedData(loaded, caption);
    EXPECT_EQ(shownLines(), infoLines());
    EXPECT_TRUE(contains(shownLines(), L"product name: Desk 27"));
    EXPECT_FALSE(contains(shownLines(), L"extension block 1: valid"));
}

// The bad checksum is named until the repair mends it.
TEST_F(DetailsTest, ARepairReplacesTheProblemWithTheMendedBlock)
{
    open();
    std::vector<std::uint8_t> damaged = office;
    // Byte 255 is the extension block's checksum, and adding one breaks it.
    ++damaged[255];
    holdData(damaged);
    window->showData();
    openDetails();
    EXPECT_TRUE(contains(shownLines(), L"checksums: invalid"));
    boxes.expect({window->hwnd, L"EDID checksum is invalid. Fix?", caption, MB_YESNO | MB_ICONWARNING}, IDYES);
    // The Yes queued above mends the checksum, and the open window must show the result without
    // being reopened.
    window->checkEdid(caption);
    EXPECT_TRUE(contains(shownLines(), L"checksums: valid"));
    EXPECT_EQ(shownLines(), infoLines());
}

TEST_F(DetailsTest, ASecondClickBringsTheOpenWindowToTheFront)
{
    open();
    const DetailsWindow* first = &openDetails();
    // The main window takes the foreground, so the second click has to bring Details back.
    SetForegroundWindow(window->hwnd);
    settle();
    const DetailsWindow* second = &openDetails();
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetForegroundWindow(), first->hwnd);
    int windows = 0;
    // Counts top-level windows of the DetailsWindow class: a second click must not make another.
    for (HWND found = FindWindowExW(nullptr, nullptr, L"DetailsWindow", nullptr); found;
         found = FindWindowExW(nullptr, found, L"DetailsWindow", nullptr)) {
        ++windows;
    }
    EXPECT_EQ(windows, 1);
}

TEST_F(DetailsTest, EscClosesDetailsAndLeavesTheMainWindowOpen)
{
    open();
    DetailsWindow& details = openDetails();
    details.text.focus();
    settle();
    ASSERT_EQ(GetFocus(), details.text.handle());
    // Esc goes where the focus is, the text control, not the Details window itself.
    press(details.text.handle(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(runLoop(4242), 4242);
    EXPECT_FALSE(IsWindowVisible(details.hwnd));
    // Only Details goes: the main window neither closes nor hides.
    EXPECT_FALSE(window->closed);
    EXPECT_TRUE(IsWindowVisible(window->hwnd));
}

TEST_F(DetailsTest, TheCloseButtonClosesItAndTheCommandOpensItAgain)
{
    open();
    const DetailsWindow& details = openDetails();
    // SC_CLOSE hides the window but keeps it, so the next Details command shows the same object
    // again, now with the read's lines.
    SendMessageW(details.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    settle();
    EXPECT_TRUE(IsWindow(details.hwnd));
    EXPECT_FALSE(IsWindowVisible(details.hwnd));
    EXPECT_FALSE(window->closed);
    click(window->readEdidButton);
    openDetails();
    EXPECT_TRUE(IsWindowVisible(details.hwnd));
    EXPECT_EQ(shownLines(), infoLines());
}

TEST_F(DetailsTest, CtrlAAndCtrlCCopyTheWholeReport)
{
    open();
    click(window->readEdidButton);
    const DetailsWindow& details = openDetails();
    ASSERT_TRUE(OpenClipboard(window->hwnd));
    // The clipboard is emptied first, so the text read back can only come from this copy.
    EmptyClipboard();
    CloseClipboard();
    // 0x01 and 0x03 are the characters Ctrl+A and Ctrl+C produce, sent as WM_CHAR.
    press(details.text.handle(), WM_CHAR, 0x01);
    press(details.text.handle(), WM_CHAR, 0x03);
    runLoop();
    ASSERT_TRUE(OpenClipboard(window->hwnd));
    const HANDLE held = GetClipboardData(CF_UNICODETEXT);
    const std::wstring copied = held ? static_cast<const wchar_t*>(GlobalLock(held)) : L"";
    if (held) {
        GlobalUnlock(held);
    }
    CloseClipboard();
    EXPECT_EQ(copied, details.text.text());
    EXPECT_EQ(splitLines(copied), infoLines());
}

// The access key works wherever the main window's focus is.
TEST_F(DetailsTest, AltTOpensDetails)
{
    open();
    window->displaySelector.focus();
    settle();
    // Bit 29 of lParam marks Alt as held, which makes this the Alt+T access key.
    PostMessageW(GetFocus(), WM_SYSCHAR, L't', static_cast<LPARAM>(1u << 29));
    runLoop();
    ASSERT_TRUE(window->details);
    EXPECT_TRUE(IsWindowVisible(window->details->hwnd));
}

TEST_F(DetailsTest, ItTakesTheMainWindowsDarkTheme)
{
    system.setDarkApps(true);
    open();
    const DetailsWindow& details = openDetails();
    EXPECT_EQ(details.theme.windowColor, window->theme.windowColor);
    EXPECT_EQ(details.text.theme().textBox.colors.normal.back, window->dataView.theme().textBox.colors.normal.back);
}

TEST_F(DetailsTest, ItFollowsAThemeChange)
{
    open();
    const DetailsWindow& details = openDetails();
    const COLORREF light = details.theme.windowColor;
    system.setDarkApps(true);
    // The only setting name that re-themes the window, as AppearanceTest shows.
    SendMessageW(window->hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    settle();
    EXPECT_NE(details.theme.windowColor, light);
    EXPECT_EQ(details.theme.windowColor, window->theme.windowColor);
}

TEST_F(DetailsTest, ADpiChangeRescalesAndLaysOutTheText)
{
    system.setDpi(96);
    open();
    DetailsWindow& details = openDetails();
    // At 96 DPI the margin is 8, so at 144 it should scale to 8 × 144 / 96 = 12.
    ASSERT_EQ(details.theme.margin, 8);
    RECT before{};
    GetWindowRect(details.hwnd, &before);
    system.setDpi(144);
    // The suggested rectangle is 1.5 times the old size, the ratio 144 / 96.
    RECT suggested{before.left, before.top, before.left + (before.right - before.left) * 3 / 2,
                   before.top + (before.bottom - before.top) * 3 / 2};
    SendMessageW(details.hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    settle();
    EXPECT_EQ(details.dpi, 144);
    EXPECT_EQ(details.theme.margin, 12);
    EXPECT_EQ(details.text.theme().margin, 12);
    // The text's font must be rebuilt at the new height, checked against a font made from the
    // theme.
    EXPECT_EQ(details.text.font().metrics().tmHeight,
              UI::Font(details.theme.fontFace, details.theme.fontHeight).metrics().tmHeight);
    RECT after{};
    GetWindowRect(details.hwnd, &after);
    EXPECT_EQ(after.right - after.left, suggested.right - suggested.left);
    EXPECT_EQ(details.text.x(), 12);
    EXPECT_EQ(details.text.y(), 12);
    // The text fills the client area inside a 12-pixel margin on each side.
    EXPECT_EQ(details.text.right(), details.clientWidth - 12);
    EXPECT_EQ(details.text.bottom(), details.clientHeight - 12);
}

TEST_F(DetailsTest, ResizingLaysTheTextOutFromTheClientSize)
{
    open();
    DetailsWindow& details = openDetails();
    // At a margin of 8 the text would be 300 - 16 = 284 wide and 200 - 16 = 184 high.
    details.setClientSize(300, 200);
    settle();
    const int m = details.theme.margin;
    EXPECT_EQ(details.text.x(), m);
    EXPECT_EQ(details.text.width(), 300 - 2 * m);
    EXPECT_EQ(details.text.height(), 200 - 2 * m);
}

}
