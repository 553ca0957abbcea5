/*
 * Checks what the main window shows once it opens on test monitors: the starting state of its
 * controls and selection, the hex dump of the data it holds, the lines of the display selector,
 * and how changing or refilling the selection treats the data. Each test adds monitors before
 * calling open(). It then reads the window's fields and controls directly, or drives the window
 * with the combo-box messages that a user's choice produces.
 */
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr int nvidia = Oskal::DisplayImpl::nvidiaVendor;

// Builds one expected dump item as two upper-case hex digits, so 10 gives L"0A". The buffer of 3
// holds the two digits and the terminator that swprintf writes within its count.
std::wstring hexItem(std::uint8_t byte)
{
    wchar_t item[3]{};
    std::swprintf(item, 3, L"%02X", static_cast<unsigned>(byte));
    return item;
}

// The monitors are added in one order, yet the selector's first line and the selection belong to
// the monitor added last, so the window's list does not keep the order of the addMonitor calls.
TEST_F(MainWindowTest, StartsWithNoDataTheFirstDisplaySelectedAndTheDataButtonsDisabled)
{
    addMonitor(nvidia, TestBlocks::edid("ZZZ", 0x0001, "SECOND"));
    addMonitor(amd, TestBlocks::edid("AAA", 0x0001, "FIRST"));
    open();
    EXPECT_EQ(window->title, L"Oskal Beta 2 by Quillon");
    EXPECT_TRUE(IsWindowVisible(window->hwnd));
    EXPECT_EQ(window->dataView.text(), L"No data");
    EXPECT_EQ(SendMessageW(window->displaySelector.handle(), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(window->selectedIndex, 0);
    // ASSERT rather than EXPECT, because the next lines dereference the selection.
    ASSERT_TRUE(window->selectedDisplay);
    // A clone of the first display of the window's own list.
    EXPECT_NE(window->selectedDisplay.get(), window->displays->entries[0].get());
    EXPECT_EQ(window->selectedDisplay->vendor(), amd);
    ASSERT_TRUE(window->data);
    // The data object exists but holds no bytes, which matches the No data text checked above.
    EXPECT_EQ(window->data->size(), 0);
    // The commands that start from the monitor or from a file are usable at once; the three that
    // need held data are not.
    for (const UI::Control* enabled :
         std::vector<const UI::Control*>{&window->displaySelector, &window->readEdidButton,
                                         &window->readDisplayIdButton, &window->loadFileButton, &window->closeButton}) {
        EXPECT_TRUE(enabled->isEnabled());
    }
    for (const UI::Control* disabled : std::vector<const UI::Control*>{
             &window->saveFileButton, &window->writeEdidButton, &window->writeDisplayIdButton}) {
        EXPECT_FALSE(disabled->isEnabled());
    }
    EXPECT_EQ(selectorLines(), (std::vector<std::wstring>{L"AAA0001 - FIRST", L"ZZZ0001 - SECOND"}));
}

// Dropping the test's own list leaves a holder count of one, and that count can only come from the
// entries the window copied.
TEST_F(MainWindowTest, TheWindowWorksOnItsOwnCopyOfTheList)
{
    addMonitor(amd, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
    open();
    ASSERT_EQ(window->displays->entries.size(), 1u);
    EXPECT_NE(window->displays->entries[0].get(), list->entries[0].get());
    // The window's copy holds library references of its own.
    list.reset();
    EXPECT_EQ(vendors->holders, 1);
}

// The index is set first, and then the CBN_SELCHANGE notification is sent by hand, because
// CB_SETCURSEL alone does not notify the parent window.
TEST_F(MainWindowTest, ChoosingAnotherDisplaySelectsAClone)
{
    addMonitor(amd, TestBlocks::edid("AAA", 0x0001, "FIRST"));
    addMonitor(amd, TestBlocks::edid("BBB", 0x0001, "SECOND"));
    open();
    // Twenty bytes give a two-line dump, so the view can be compared before and after the change.
    window->data = DisplayDataPtr(std::make_unique<DisplayData>(TestBlocks::pattern(20)));
    window->showData();
    const std::wstring shown = window->dataView.text();
    SendMessageW(window->displaySelector.handle(), CB_SETCURSEL, 1, 0);
    SendMessageW(window->hwnd, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window->displaySelector.handle()));
    EXPECT_EQ(window->selectedIndex, 1);
    ASSERT_TRUE(window->selectedDisplay);
    std::wstring id;
    // productId fills its argument rather than returning the ID.
    window->selectedDisplay->edid->productId(id);
    EXPECT_EQ(id, L"BBB0001");
    EXPECT_NE(window->selectedDisplay.get(), window->displays->entries[1].get());
    // The data and its view stay, so that they can be written to another monitor.
    EXPECT_EQ(window->dataView.text(), shown);
    EXPECT_EQ(window->data->size(), 20);
}

// size is how many pattern bytes are held, and lines is how many dump lines they make, one for
// every 16 bytes or part of 16: 17 bytes give 2 lines.
struct DumpCase {
    std::string name;
    int size;
    int lines;
};

class ShowDataTest : public MainWindowTest, public testing::WithParamInterface<DumpCase> {};

// Bytes i = 0..size-1 hold i, so every digit from 0 to F shows up.
TEST_P(ShowDataTest, SixteenUpperCaseItemsALineWithoutTrailingSpace)
{
    addMonitor(amd, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
    open();
    const Bytes bytes = TestBlocks::pattern(GetParam().size);
    window->data = DisplayDataPtr(std::make_unique<DisplayData>(bytes));
    ASSERT_TRUE(window->showData());
    const std::wstring text = window->dataView.text();
    // An empty block shows the placeholder instead of an empty dump, and showData still reports
    // success.
    if (bytes.empty()) {
        EXPECT_EQ(text, L"No data");
        return;
    }
    const std::vector<std::wstring> lines = splitLines(text);
    ASSERT_EQ(static_cast<int>(lines.size()), GetParam().lines);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        std::wstring expected;
        for (std::size_t i = line * 16; i < bytes.size() && i < line * 16 + 16; ++i) {
            expected += (i % 16 == 0 ? L"" : L" ") + hexItem(bytes[i]);
        }
        EXPECT_EQ(lines[line], expected) << "line " << line;
    }
    // The dump ends on its last item: no space after the last byte and no line break after the
    // last line.
    EXPECT_NE(text.back(), L' ');
    EXPECT_NE(text.back(), L'\n');
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowDataTest,
                         testing::Values(DumpCase{"Empty", 0, 0}, DumpCase{"OneLine", 16, 1},
                                         DumpCase{"OneItemOnTheSecondLine", 17, 2}, DumpCase{"EdidBase", 128, 8},
                                         DumpCase{"Full", 256, 16}),
                         CaseName());

// 47 characters are 16 items of two digits plus the 15 spaces between them (32 + 15). A 128-byte
// base block fills exactly 8 such lines, and its first line begins with the EDID header.
TEST_F(MainWindowTest, AnEdidDumpStartsWithItsHeaderAndFullLinesAre47Characters)
{
    addMonitor(amd, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
    open();
    window->data = DisplayDataPtr(std::make_unique<DisplayData>(TestBlocks::edid("OSK", 0x1234, "OSKAL TEST")));
    window->showData();
    const std::vector<std::wstring> lines = splitLines(window->dataView.text());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 23), L"00 FF FF FF FF FF FF 00");
    for (const std::wstring& line : lines) {
        EXPECT_EQ(line.size(), 47u);
    }
}

struct SelectorCase {
    std::string name;
    Bytes edid;
    std::wstring line;
};

class SelectorLineTest : public MainWindowTest, public testing::WithParamInterface<SelectorCase> {};

// One monitor gives exactly one selector line, built from that monitor's block.
TEST_P(SelectorLineTest, NamesTheDisplayByProductIdAndName)
{
    addMonitor(amd, GetParam().edid);
    open();
    EXPECT_EQ(selectorLines(), std::vector<std::wstring>{GetParam().line});
}

// A product ID comes with every EDID and every DisplayID that names its
// product, so a name without a product ID cannot come out of a block.
INSTANTIATE_TEST_SUITE_P(
    Rows, SelectorLineTest,
    testing::Values(SelectorCase{"IdAndName", TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"), L"OSK1234 - OSKAL TEST"},
                    SelectorCase{"IdWithoutName", TestBlocks::edid("OSK", 0xBEEF), L"OSKBEEF - Unknown Display"},
                    SelectorCase{"Neither", TestBlocks::pattern(128), L"Unknown Display"}),
    CaseName());

// The second entry's EDID is swapped in place and the selector is refilled, so the new name must
// appear while the combo box stays on index 1.
TEST_F(MainWindowTest, RefillingTheSelectorKeepsItsSelection)
{
    addMonitor(amd, TestBlocks::edid("AAA", 0x0001, "FIRST"));
    addMonitor(amd, TestBlocks::edid("BBB", 0x0001, "SECOND"));
    open();
    SendMessageW(window->displaySelector.handle(), CB_SETCURSEL, 1, 0);
    SendMessageW(window->hwnd, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window->displaySelector.handle()));
    window->displays->entries[1]->edid =
        DisplayDataPtr(std::make_unique<DisplayData>(TestBlocks::edid("BBB", 0x0001, "RENAMED")));
    window->fillDisplaySelector();
    EXPECT_EQ(selectorLines(), (std::vector<std::wstring>{L"AAA0001 - FIRST", L"BBB0001 - RENAMED"}));
    EXPECT_EQ(SendMessageW(window->displaySelector.handle(), CB_GETCURSEL, 0, 0), 1);
}

}
