/*
 * Drives the Edit dialog over an EDID with a CTA-861 block in eight variants (96 or 192 dpi, light
 * or dark, refused values or an added mode) and saves each as a PNG. A DialogScript plays four
 * steps while dialog.run() is running: it enters the values, finishes and adds the mode, captures
 * the client area tile by tile, then cancels. Once run returns, the test checks the captured
 * corner against the theme's window colour and checks that six labels are tall enough for their
 * wrapped text. editShots builds the parameter list, and shotName names both the gtest case and
 * the file.
 */
#include "controls/support/DialogScript.h"
#include "core/DataTestSupport.h"
#include "main_window/EditDialog.h"
#include "main_window/support/MainWindowTest.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Content decides what the first two script steps do. RefusedValue types into the serial, product
// id and maximum vertical boxes. AddedMode picks the first timing and fills in and adds a mode.
enum class Content { RefusedValue, AddedMode };

struct EditShot {
    int dpi;
    bool dark;
    Content content;
};

// This string is both the gtest case name and part of the file name. For example, {192, true,
// AddedMode} gives "Dpi192DarkAddedMode".
std::string shotName(const EditShot& shot)
{
    return "Dpi" + std::to_string(shot.dpi) + (shot.dark ? "Dark" : "Light")
        + (shot.content == Content::RefusedValue ? "RefusedValue" : "AddedMode");
}

void type(const UI::Controls::TextBox& box, const std::wstring& text)
{
    SetWindowTextW(box.handle(), text.c_str());
}

// Every word of the label is inside it: its text, broken at its width,
// is no taller than it.
void expectWhole(const UI::Controls::Label& label)
{
    const std::wstring text = label.text();
    // textHeight measures the text wrapped at the label's width. The text is narrowed one wchar_t
    // at a time for the failure message, so only ASCII prints correctly.
    EXPECT_LE(label.font().textHeight(text, label.width()), label.height()) << std::string(text.begin(), text.end());
}

class EditDialogScreenshot : public MainWindowTest, public testing::WithParamInterface<EditShot> {
protected:
    // The dialog's client area, which at 192 dpi is larger than the test's
    // screen: the dialog is moved so that each tile of it is on the screen in
    // turn, and the tiles are copied together.
    static std::unique_ptr<DibCanvas> captureInTiles(const EditDialog& dialog)
    {
        auto canvas = std::make_unique<DibCanvas>(dialog.clientWidth, dialog.clientHeight, RGB(255, 0, 255));
        RECT frame{};
        GetWindowRect(dialog.hwnd, &frame);
        POINT client{0, 0};
        ClientToScreen(dialog.hwnd, &client);
        // Each tile is half the screen in each direction. On a 1920x1080 screen a tile is 960x540,
        // so a client area 1500 wide takes two columns.
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN) / 2;
        const int screenHeight = GetSystemMetrics(SM_CYSCREEN) / 2;
        for (int top = 0; top < dialog.clientHeight; top += screenHeight) {
            for (int left = 0; left < dialog.clientWidth; left += screenWidth) {
                // This moves the window so that client point (left, top) lands at screen (0, 0).
                // With frame.left 100, client.x 108 and left 960, the window goes to x -968 and
                // its client origin to -960.
                SetWindowPos(dialog.hwnd, nullptr, frame.left - client.x - left, frame.top - client.y - top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                // Parts that were off screen hold no painted pixels, so the whole window and all
                // its children are repainted before the copy.
                RedrawWindow(dialog.hwnd, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
                settle(100);
                const HDC window = GetDC(dialog.hwnd);
                // The source is in client coordinates, so (left, top) is the same point as the
                // destination, which now sits at the screen's corner.
                BitBlt(canvas->dc(), left, top, screenWidth, screenHeight, window, left, top, SRCCOPY);
                ReleaseDC(dialog.hwnd, window);
            }
        }
        return canvas;
    }
};

// The Edit EDID dialog over an EDID with a CTA-861 block, with a refused
// serial number and range, or with a mode added: saved as
// screenshots/edit-<dpi>dpi-<theme>-<content>.png for a person to judge;
// the reasons and notes are checked to fit their labels here.
TEST_P(EditDialogScreenshot, ShowsEveryGroupUnclipped)
{
    const EditShot shot = GetParam();
    // DPI and theme are set before open(), so the window and the dialog are created under them.
    system.setDpi(shot.dpi);
    system.setDarkApps(shot.dark);
    open();
    holdData(DataTestSupport::blob("edid-1ext-cta-timing.bin"));
    window->showData();
    EditDialog dialog(*window, *window->data, [](const DisplayData&) {});
    std::unique_ptr<DibCanvas> canvas;
    const DialogScript script(dialog,
                              {[&] {
                                   if (shot.content == Content::RefusedValue) {
                                       type(dialog.serial.box, L"12a");
                                       type(dialog.productId.box, L"ABC1234");
                                       type(dialog.maxVertical.box, L"59");
                                   } else {
                                       // CB_SETCURSEL with index 0 selects the first timing,
                                       // before the mode width is typed.
                                       SendMessageW(dialog.timing.handle(), CB_SETCURSEL, 0, 0);
                                       type(dialog.modeWidth, L"1280");
                                   }
                               },
                               [&] {
                                   if (shot.content == Content::AddedMode) {
                                       type(dialog.modeHeight, L"720");
                                       type(dialog.modeRefresh, L"60");
                                       click(dialog.addModeButton);
                                   }
                               },
                               [&] { canvas = captureInTiles(dialog); }, [&] { dialog.end(IDCANCEL); }});
    dialog.run();
    // The assertion fails if the capture step never ran.
    ASSERT_TRUE(canvas);
    // Pixel (1, 1) sits just inside the client's corner, so it shows whether the dialog painted
    // itself in the light or the dark theme.
    EXPECT_EQ(canvas->pixel(1, 1), dialog.theme.windowColor);
    for (const UI::Controls::Label* label : {&dialog.serial.note, &dialog.rangeReason, &dialog.productIdWarning,
                                             &dialog.maxClock.note, &dialog.slotsLabel, &dialog.modeReason}) {
        expectWhole(*label);
    }
    const std::string name = shotName(shot);
    // The first variant is written as edit-Dpi96LightRefusedValue.png.
    EXPECT_TRUE(canvas->savePng(screenshotFolder() + L"\\edit-" + std::wstring(name.begin(), name.end()) + L".png"));
}

// The list has 2 × 2 × 2 = 8 variants with dpi outermost, running from Dpi96LightRefusedValue to
// Dpi192DarkAddedMode.
std::vector<EditShot> editShots()
{
    std::vector<EditShot> shots;
    for (int dpi : {96, 192}) {
        for (bool dark : {false, true}) {
            for (Content content : {Content::RefusedValue, Content::AddedMode}) {
                shots.push_back({dpi, dark, content});
            }
        }
    }
    return shots;
}

INSTANTIATE_TEST_SUITE_P(Variants, EditDialogScreenshot, testing::ValuesIn(editShots()),
                         [](const testing::TestParamInfo<EditShot>& test) { return shotName(test.param); });

}
