/*
 * Builds and drives a MainWindow over test monitors for the tests that derive from MainWindowTest.
 * Monitors go into the shared vendors lists, and open builds the display list and then the window
 * over it. The helpers pump messages, click buttons, run the program's loop and read back what the
 * window drew. selectorLines swaps DrawTextW in user32's import for a recorder that collects each
 * string before drawing it; two file-level pointers tie the recorder to the current call.
 */
#include "MainWindowTest.h"

#include "app/MainLoop.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/ImportHook.h"
#include "ui/support/UiTestSupport.h"

namespace {

// Pumping granularity in milliseconds, for settle and for the foreground wait.
constexpr int sliceTime = 10;
constexpr std::uint8_t edidAddress = 0xA0;
constexpr std::uint8_t displayIdAddress = 0xA4;

std::vector<std::wstring>* drawnTexts = nullptr;
ImportHook* drawTextHook = nullptr;

int WINAPI recordDrawText(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format)
{
    // A negative length means a null-terminated string, so the whole text is taken; otherwise
    // exactly length characters are kept.
    drawnTexts->emplace_back(text, length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length));
    // Drawing still goes through the original function, so the owner-draw code gets a real result.
    return drawTextHook->original<decltype(&DrawTextW)>()(dc, text, length, rect, format);
}

}

MainWindowTest::~MainWindowTest()
{
    // The window goes first, since it is built over the list.
    window.reset();
    list.reset();
}

std::shared_ptr<TestMonitor> MainWindowTest::addMonitor(int vendor, const Bytes& edid, const Bytes& displayId)
{
    auto monitor = std::make_shared<TestMonitor>();
    monitor->eeprom(edidAddress).program(edid);
    if (!displayId.empty()) {
        monitor->eeprom(displayIdAddress).program(displayId);
    }
    // Any vendor other than the AMD id goes to the NVIDIA list.
    auto& monitors = vendor == Oskal::DisplayImpl::amdVendor ? vendors->amd : vendors->nvidia;
    // Names number monitors across both vendors: after one AMD and one NVIDIA monitor, the next is
    // "monitor 2".
    monitors.push_back({"monitor " + std::to_string(vendors->amd.size() + vendors->nvidia.size()), monitor});
    return monitor;
}

std::unique_ptr<DisplayList> MainWindowTest::makeList() const
{
    auto made = std::make_unique<DisplayList>(std::make_unique<TestBackends>(vendors));
    made->refresh();
    return made;
}

MainWindow& MainWindowTest::open()
{
    // The pointer is parked outside, so that no control is drawn hot.
    SetCursorPos(0, 0);
    list = makeList();
    window = std::make_unique<MainWindow>(*list);
    SetForegroundWindow(window->hwnd);
    // Waits about a second at most for the window to come to the front, then settles anyway.
    for (int waited = 0; waited < 1000 && GetForegroundWindow() != window->hwnd; waited += sliceTime) {
        settle(sliceTime);
    }
    settle();
    return *window;
}

void MainWindowTest::holdData(const Bytes& bytes)
{
    auto data = std::make_unique<DisplayData>(bytes);
    data->applySizeLimits();
    window->data = DisplayDataPtr(std::move(data));
}

void MainWindowTest::click(const UI::Control& button)
{
    SendMessageW(button.handle(), BM_CLICK, 0, 0);
}

void MainWindowTest::settle(int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += sliceTime) {
        pumpMessages();
        Sleep(sliceTime);
    }
    pumpMessages();
}

int MainWindowTest::runLoop(int quitCode)
{
    // Posted first, so the loop handles what is already queued and then meets the quit message.
    PostQuitMessage(quitCode);
    const int exitCode = runMessageLoop(*window);
    // A loop that ended on the closed flag leaves the quit message behind.
    MSG quit{};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return exitCode;
}

std::vector<std::wstring> MainWindowTest::splitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // Splits on each CR LF: L"a\r\nb\r\n" gives {L"a", L"b", L""}, and text with no CR LF gives a
    // single line.
    for (std::size_t end = text.find(L"\r\n"); end != std::wstring::npos; end = text.find(L"\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::wstring> MainWindowTest::selectorLines() const
{
    std::vector<std::wstring> lines;
    // The hook lasts for this call only; the file-level pointers point at it and at each item's
    // collection while the draws run.
    ImportHook hook("user32.dll", "DrawTextW", reinterpret_cast<void*>(&recordDrawText));
    drawTextHook = &hook;
    const HWND selector = window->displaySelector.handle();
    const auto count = static_cast<UINT>(SendMessageW(selector, CB_GETCOUNT, 0, 0));
    DibCanvas canvas(200, 40, RGB(255, 255, 255));
    for (UINT i = 0; i < count; ++i) {
        std::vector<std::wstring> drawn;
        drawnTexts = &drawn;
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.itemID = i;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = selector;
        item.hDC = canvas.dc();
        item.rcItem = {0, 0, 200, 40};
        // Each item is drawn on an offscreen canvas by sending the window the owner-draw message
        // the selector would send.
        SendMessageW(window->hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        // Only the first string drawn for an item counts as its line.
        lines.push_back(drawn.empty() ? L"(not drawn)" : drawn.front());
    }
    // Cleared so nothing points at the locals once they are gone.
    drawnTexts = nullptr;
    drawTextHook = nullptr;
    return lines;
}

RECT MainWindowTest::rectOf(const UI::Control& control) const
{
    RECT rect{};
    GetWindowRect(control.handle(), &rect);
    // The rect's two corners are mapped as two points, from screen coordinates to the window's
    // client coordinates.
    MapWindowPoints(nullptr, window->hwnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
