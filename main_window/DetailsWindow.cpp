#include "main_window/DetailsWindow.h"

#include "main_window/ProgramNames.h"
#include "procedures/BlockReport.h"
#include "ui/Font.h"
#include "ui/Handlers.h"
#include "ui/Theme.h"

#include <algorithm>
#include <string>

namespace {

constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
// No ES_AUTOHSCROLL: a line longer than the window wraps instead of hiding
// its end.
constexpr DWORD textStyle = WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE;
// Room for the lines of an EDID with a few extension blocks, at their
// usual width, before the text scrolls.
constexpr int reportColumns = 60;
constexpr int reportLines = 24;

std::wstring reportText(const DisplayData& data)
{
    if (data.bytes.empty()) {
        return ProgramNames::noDataText;
    }
    std::wstring text;
    for (const SummaryLines::Field& field : BlockReport::fields(data)) {
        text += (text.empty() ? L"" : L"\r\n") + BlockReport::line(field);
    }
    return text;
}

}

DetailsWindow::DetailsWindow(UI::Window& mainWindow)
    : Window(ProgramNames::detailsClassName, ProgramNames::detailsTitle, windowStyle, 0, &mainWindow)
    , text(*this, L"", textStyle)
{
    messageHandlers[WM_SIZE] = UI::messageHandler(this, &DetailsWindow::onSize);
    messageHandlers[WM_CLOSE] = UI::messageHandler(this, &DetailsWindow::onCloseRequest);
    messageHandlers[WM_DPICHANGED] = UI::messageHandler(this, &DetailsWindow::onDpiChanged);
    commandHandlers[IDCANCEL] = UI::commandHandler(this, &DetailsWindow::hide);
    setIcon(L"ICON");
    applyTheme();
    fitToReport();
}

bool DetailsWindow::showData(const DisplayData& data)
{
    return text.setText(reportText(data));
}

bool DetailsWindow::open()
{
    if (!placed) {
        // Down and right of the owner's top-left corner by about a title
        // bar, so that both titles stay in sight.
        const int offset = 2 * theme.controlHeight;
        SetWindowPos(hwnd, nullptr, owner->x + offset, owner->y + offset, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed = true;
    }
    ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd);
    text.focus();
    return true;
}

bool DetailsWindow::applyTheme()
{
    const UI::Theme selected = UI::selectTheme(dpi);
    setTheme(selected);
    text.setTheme(selected);
    text.setFont(UI::Font(selected.fontFace, selected.fontHeight));
    return true;
}

bool DetailsWindow::layout()
{
    const int m = theme.margin;
    text.move(m, m);
    return text.resize(std::max(clientWidth - 2 * m, 0), std::max(clientHeight - 2 * m, 0));
}

void DetailsWindow::fitToReport()
{
    const TEXTMETRICW& metrics = text.font().metrics();
    const int frame = 2 * theme.margin + 2 * theme.padding;
    setClientSize(reportColumns * metrics.tmAveCharWidth + frame, reportLines * metrics.tmHeight + frame);
    layout();
}

void DetailsWindow::hide()
{
    ShowWindow(hwnd, SW_HIDE);
}

LRESULT DetailsWindow::onSize(WPARAM, LPARAM)
{
    layout();
    return 0;
}

LRESULT DetailsWindow::onCloseRequest(WPARAM, LPARAM)
{
    // The default processing would destroy the window, which the main
    // window owns and shows again.
    hide();
    return 0;
}

LRESULT DetailsWindow::onDpiChanged(WPARAM, LPARAM lParam)
{
    // The base's observer has read the new DPI already. The system's
    // rectangle keeps the window's size in the new DPI's scale.
    setIcon(L"ICON");
    applyTheme();
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested) {
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout();
    return 0;
}
