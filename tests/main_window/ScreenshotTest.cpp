/*
 * Puts the main window and the Details window on screen under a chosen DPI and theme, checks what
 * a program can measure of the result, and saves each capture as a PNG for a person to look at.
 * Each test sets the system's DPI, dark-app and high-contrast settings before open(), then fills
 * the window, forces a full repaint, waits with settle and captures the client area into a
 * DibCanvas. The main window suite takes all nine pairs of three DPIs and three variants from
 * shotCases, while Details takes two. variantName gives both the test names and the file names.
 */
#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/TestBlocks.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Light sets neither dark apps nor high contrast; each other variant turns on just its own
// setting.
enum class Variant { Light, Dark, HighContrast };

struct ShotCase {
    int dpi;
    Variant variant;
};

std::string variantName(Variant variant)
{
    switch (variant) {
    case Variant::Light:
        return "Light";
    case Variant::Dark:
        return "Dark";
    case Variant::HighContrast:
        return "HighContrast";
    }
    // Reached only by a value outside the three enumerators, which gives an empty name.
    return {};
}

class MainWindowScreenshot : public MainWindowTest, public testing::WithParamInterface<ShotCase> {};

// The window as it looks after a 256-byte read, saved for a person to judge
// (screenshots/main-window-<dpi>-<variant>.png beside the test program);
// what a program can check of it is checked here.
TEST_P(MainWindowScreenshot, ShowsAFullDumpUnclipped)
{
    const ShotCase shot = GetParam();
    addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
    addMonitor(Oskal::DisplayImpl::nvidiaVendor, TestBlocks::edid("NVD", 0x0042));
    system.setDpi(shot.dpi);
    system.setDarkApps(shot.variant == Variant::Dark);
    system.setHighContrast(shot.variant == Variant::HighContrast);
    open();
    // The final 1 gives the EDID one extension block, so the dump shows 256 bytes without a read;
    // the buttons are then enabled by hand so they are drawn enabled.
    window->data = DisplayDataPtr(std::make_unique<DisplayData>(TestBlocks::edid("OSK", 0x1234, "OSKAL TEST", 1)));
    window->showData();
    window->saveFileButton.enable();
    window->writeEdidButton.enable();
    window->writeDisplayIdButton.enable();

    // Every one of the 16 lines is in the view, each whole.
    const HWND view = window->dataView.handle();
    // 256 bytes at 16 to a line gives the 16 lines, and the view must not be scrolled.
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 16);
    EXPECT_EQ(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    RECT format{};
    SendMessageW(view, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const TEXTMETRICW& metrics = window->dataView.font().metrics();
    EXPECT_GE(format.bottom - format.top, 16 * metrics.tmHeight);
    // At 49 characters to a line, 15 * 49 is where the last line starts and + 46 is its 47th
    // character; the low word of the result is that character's x, cast to short so it stays
    // signed, and one average width past it must still fit inside the format rectangle.
    const LRESULT lastLineEnd = SendMessageW(view, EM_POSFROMCHAR, 15 * 49 + 46, 0);
    EXPECT_LT(static_cast<short>(LOWORD(lastLineEnd)) + metrics.tmAveCharWidth, format.right + 1);

    // Repaints the frame and every child synchronously, so the capture does not catch a half-drawn
    // window.
    RedrawWindow(window->hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    settle(100);
    // Starts magenta so any pixel the capture leaves unpainted shows up in the PNG.
    DibCanvas canvas(window->clientWidth, window->clientHeight, RGB(255, 0, 255));
    DibCanvas::captureClient(window->hwnd, canvas);
    // The background between the controls is the theme's.
    EXPECT_EQ(canvas.pixel(window->clientWidth - 2, 2), window->theme.windowColor);
    // The dump's ink keeps the same blank to the view's left and right edges,
    // give or take the bearings of the digits this dump has at its ends.
    const UI::Control& dump = window->dataView;
    // The paper colour is sampled one pixel inside the view's padding, at half its height; the
    // scan below keeps the leftmost ink pixel and one past the rightmost. For a view from x 10 to
    // 310 with ink from 20 to 299, the blanks are 10 and 11, within the allowed 1.
    const COLORREF paper = canvas.pixel(dump.x() + window->theme.padding - 1, dump.y() + dump.height() / 2);
    int inkLeft = dump.right();
    int inkRight = dump.x();
    for (int y = dump.y() + window->theme.padding; y < dump.bottom() - window->theme.padding; ++y) {
        for (int x = dump.x() + window->theme.padding; x < dump.right() - window->theme.padding; ++x) {
            if (canvas.pixel(x, y) != paper) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
            }
        }
    }
    EXPECT_NEAR(inkLeft - dump.x(), dump.right() - inkRight, 1);
    const std::wstring name = L"main-window-" + std::to_wstring(shot.dpi) + L"dpi-";
    const std::string variant = variantName(shot.variant);
    const std::wstring path =
        screenshotFolder() + L"\\" + name + std::wstring(variant.begin(), variant.end()) + L".png";
    EXPECT_TRUE(canvas.savePng(path));
}

class DetailsScreenshot : public MainWindowTest, public testing::WithParamInterface<ShotCase> {};

// Details over an EDID with an extension block, beside the main window,
// saved as screenshots/details-<dpi>-<variant>.png: the text box fills the
// client area inside the margin, on the main window's colours.
TEST_P(DetailsScreenshot, ShowsTheReportInTheMainWindowsTheme)
{
    const ShotCase shot = GetParam();
    addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST", 1));
    system.setDpi(shot.dpi);
    system.setDarkApps(shot.variant == Variant::Dark);
    system.setHighContrast(shot.variant == Variant::HighContrast);
    open();
    click(window->readEdidButton);
    click(window->detailsButton);
    ASSERT_TRUE(window->details);
    const DetailsWindow& details = *window->details;
    EXPECT_EQ(details.theme.windowColor, window->theme.windowColor);
    EXPECT_EQ(SendMessageW(details.text.handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    RedrawWindow(details.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    settle(100);
    DibCanvas canvas(details.clientWidth, details.clientHeight, RGB(255, 0, 255));
    DibCanvas::captureClient(details.hwnd, canvas);
    EXPECT_EQ(canvas.pixel(1, 1), details.theme.windowColor);
    // The pixel just inside the text box's padding must already be the box's own background, so
    // the box is painted to its edge in its normal colours.
    EXPECT_EQ(canvas.pixel(details.text.x() + details.theme.padding - 1, details.text.y() + details.text.height() / 2),
              details.theme.textBox.colors.normal.back);
    const std::string variant = variantName(shot.variant);
    const std::wstring path = screenshotFolder() + L"\\details-" + std::to_wstring(shot.dpi) + L"dpi-"
        + std::wstring(variant.begin(), variant.end()) + L".png";
    EXPECT_TRUE(canvas.savePng(path));
}

// Only 96 dpi light and 192 dpi dark; the names read, for example, Dpi192Dark.
INSTANTIATE_TEST_SUITE_P(Variants, DetailsScreenshot,
                         testing::Values(ShotCase{96, Variant::Light}, ShotCase{192, Variant::Dark}),
                         [](const testing::TestParamInfo<ShotCase>& test) {
                             return "Dpi" + std::to_string(test.param.dpi) + variantName(test.param.variant);
                         });

// Every DPI paired with every variant, DPI outermost, giving nine cases.
std::vector<ShotCase> shotCases()
{
    std::vector<ShotCase> cases;
    for (int dpi : {96, 144, 192}) {
        for (Variant variant : {Variant::Light, Variant::Dark, Variant::HighContrast}) {
            cases.push_back({dpi, variant});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Variants, MainWindowScreenshot, testing::ValuesIn(shotCases()),
                         [](const testing::TestParamInfo<ShotCase>& test) {
                             return "Dpi" + std::to_string(test.param.dpi) + variantName(test.param.variant);
                         });

}
