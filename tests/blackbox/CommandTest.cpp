/*
 * Drives the program's main window as a user would and checks the message boxes it raises.
 * openWindow starts the program and finds the selector combo box and the data view, which every
 * other method then uses, so it must succeed first. select and click post the messages a choice or
 * a button press sends, and waitForView polls the view for an expected text. Each box is found
 * through nextBox, which checks caption and owner; expectBox also tells its icon from the pixels
 * painted on screen, and answering presses a button and waits until the box is gone.
 */
#include "CommandTest.h"

#include "TopLevelWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <type_traits>

namespace {

// Waits count polling steps, not clock time; e.g. viewTimeout allows at most 30000 / 100 = 300
// polls.
constexpr DWORD pollInterval = 100;
constexpr DWORD viewTimeout = 30 * 1000;
// A box is up before its icon is painted.
constexpr DWORD iconTimeout = 3 * 1000;
// A box follows what comes before it within milliseconds.
constexpr DWORD noBoxTimeout = 1000;
// Pixels of the icon's own colour that tell it: the system's error icon is
// red, its warning icon yellow.
constexpr int telling = 20;

// Each deleter gives its handle the release its creator needs: ReleaseDC for GetDC, DeleteDC for
// CreateCompatibleDC, DeleteObject for the DIB section.
struct ScreenDcRelease {
    void operator()(HDC dc) const
    {
        ReleaseDC(nullptr, dc);
    }
};
struct DcDelete {
    void operator()(HDC dc) const
    {
        DeleteDC(dc);
    }
};
struct ObjectDelete {
    void operator()(HGDIOBJ object) const
    {
        DeleteObject(object);
    }
};

std::optional<HWND> iconControl(const ProgramWindow& box)
{
    for (const ProgramWindow& child : box.children()) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child.handle(), GWL_STYLE));
        // The static type is a value in a masked field, not a single bit, so the whole field is
        // compared.
        if ((style & SS_TYPEMASK) == SS_ICON) {
            return child.handle();
        }
    }
    return std::nullopt;
}

// What the icon's pixels on the screen show.
BoxIcon paintedIcon(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info{};
    // Negative height makes the DIB top-down, so pixels runs row by row from the top left; the
    // copy comes from the screen, so whatever covers the box is read instead.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const std::unique_ptr<std::remove_pointer_t<HDC>, ScreenDcRelease> screen(GetDC(nullptr));
    const std::unique_ptr<std::remove_pointer_t<HDC>, DcDelete> memory(CreateCompatibleDC(screen.get()));
    const std::unique_ptr<std::remove_pointer_t<HBITMAP>, ObjectDelete> bitmap(
        CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen || !memory || !bitmap) {
        return BoxIcon::other;
    }
    const HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY);
    SelectObject(memory.get(), previous);
    int red = 0;
    int yellow = 0;
    const auto* pixels = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < width * height; ++i) {
        const RGBQUAD pixel = pixels[i];
        // e.g. (200, 60, 40) counts as red, (220, 200, 50) as yellow, (200, 120, 40) as neither.
        const bool warm = pixel.rgbRed >= 160 && pixel.rgbBlue <= 100;
        if (warm && pixel.rgbGreen <= 90) {
            ++red;
        } else if (warm && pixel.rgbGreen >= 140) {
            ++yellow;
        }
    }
    // e.g. 30 red and 10 yellow give the error icon, 30 red and 50 yellow the warning icon, 15 of
    // each another icon.
    if (red >= telling && red > yellow) {
        return BoxIcon::error;
    }
    return yellow >= telling ? BoxIcon::warning : BoxIcon::other;
}

BoxIcon iconOf(const ProgramWindow& box)
{
    const std::optional<HWND> control = iconControl(box);
    // Absent, hidden or iconless controls give no icon without reading the screen.
    if (!control || !IsWindowVisible(*control) || !ProgramWindow(*control).query(STM_GETICON).value_or(0)) {
        return BoxIcon::none;
    }
    return paintedIcon(*control);
}

}

std::ostream& operator<<(std::ostream& out, BoxIcon icon)
{
    // Indexed by the enumerator's value, so the names must keep BoxIcon's order.
    const char* const names[] = {"no icon", "the error icon", "the warning icon", "another icon"};
    return out << names[static_cast<int>(icon)];
}

void CommandTest::openWindow(const std::filesystem::path& executable, bool slow)
{
    start(executable, slow);
    window = waitForMainWindow();
    ASSERT_TRUE(window) << "the main window did not appear";
    selector = window->child(L"ComboBox");
    dataView = window->child(L"Edit");
    ASSERT_TRUE(selector && dataView);
}

void CommandTest::select(int index) const
{
    // CB_SETCURSEL raises no notification, so the CBN_SELCHANGE a user's choice would cause is
    // posted to the main window by hand.
    EXPECT_TRUE(selector->post(CB_SETCURSEL, static_cast<WPARAM>(index)));
    EXPECT_TRUE(window->post(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector->handle())));
}

void CommandTest::click(const std::wstring& caption) const
{
    const std::optional<ProgramWindow> button = window->child(L"Button", caption);
    ASSERT_TRUE(button) << testing::PrintToString(caption);
    EXPECT_TRUE(button->click());
}

std::wstring CommandTest::waitForView(const std::wstring& text) const
{
    std::wstring shown = dataView->text();
    // Returns the last text seen, so after a timeout the caller's comparison shows what the view
    // really held.
    for (DWORD waited = 0; waited < viewTimeout && shown != text; waited += pollInterval) {
        Sleep(pollInterval);
        shown = dataView->text();
    }
    return shown;
}

std::optional<ProgramWindow> CommandTest::nextBox(const std::wstring& caption) const
{
    const std::optional<ProgramWindow> box = waitForMessageBox();
    EXPECT_TRUE(box) << "no message box came captioned " << testing::PrintToString(caption);
    if (box) {
        EXPECT_EQ(box->text(), caption);
        EXPECT_EQ(box->owner(), window->handle());
    }
    return box;
}

void CommandTest::answer(const ProgramWindow& box, int button)
{
    const HWND control = GetDlgItem(box.handle(), button);
    EXPECT_TRUE(control && ProgramWindow(control).click()) << "the box has no button " << button;
    for (DWORD waited = 0; waited < viewTimeout && IsWindow(box.handle()); waited += pollInterval) {
        Sleep(pollInterval);
    }
}

std::wstring CommandTest::answerBox(const std::wstring& caption, int button) const
{
    const std::optional<ProgramWindow> box = nextBox(caption);
    if (!box) {
        return {};
    }
    // Read before answering, since the box is destroyed afterwards.
    const std::wstring text = box->messageBoxText();
    answer(*box, button);
    return text;
}

void CommandTest::expectBox(const std::wstring& text, const std::wstring& caption, BoxIcon icon, int button) const
{
    const std::optional<ProgramWindow> box = nextBox(caption);
    if (!box) {
        return;
    }
    EXPECT_EQ(box->messageBoxText(), text);
    BoxIcon shown = iconOf(*box);
    // A box can be up before its icon is painted, so a wrong icon fails only once iconTimeout has
    // passed.
    for (DWORD waited = 0; waited < iconTimeout && shown != icon; waited += pollInterval) {
        Sleep(pollInterval);
        shown = iconOf(*box);
    }
    EXPECT_EQ(shown, icon) << testing::PrintToString(text);
    answer(*box, button);
}

void CommandTest::expectNoBox() const
{
    const std::optional<ProgramWindow> box =
        waitForWindow(window->processId(), nullptr, noBoxTimeout,
                      [](const ProgramWindow& candidate) { return candidate.isVisible() && candidate.isMessageBox(); });
    EXPECT_FALSE(box) << "a box came saying " << testing::PrintToString(box ? box->messageBoxText() : L"");
    if (box) {
        // A box that came anyway is closed, with No when it has no OK button, so it cannot block
        // later steps.
        answer(*box, GetDlgItem(box->handle(), IDOK) ? IDOK : IDNO);
    }
}

void CommandTest::closeWindow() const
{
    EXPECT_TRUE(window->post(WM_CLOSE));
    EXPECT_EQ(waitForExit(), 0u);
}
