#include "main_window/MainWindow.h"

#include "data/block/DisplayData.h"
#include "display/DisplayImpl.h"
#include "ui/Theme.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace {

constexpr std::size_t bytesPerLine = 16;
constexpr wchar_t hexDigits[] = L"0123456789ABCDEF";
constexpr wchar_t unknownDisplay[] = L"Unknown Display";

// Two upper-case digits a byte, a space between bytes, CR LF before every
// 16th; nothing before the first byte or after the last.
std::wstring hexDump(const DisplayData& block)
{
    std::wstring text;
    for (std::size_t i = 0; i < block.bytes.size(); ++i) {
        if (i > 0) {
            text += i % bytesPerLine == 0 ? L"\r\n" : L" ";
        }
        text += hexDigits[block.bytes[i] >> 4];
        text += hexDigits[block.bytes[i] & 0x0F];
    }
    return text;
}

// What the selector says for a display: its product ID and name as far as
// its EDID block tells them.
std::wstring selectorLine(const DisplayData& edid)
{
    std::wstring id;
    std::wstring name;
    edid.productId(id);
    edid.productName(name);
    if (id.empty()) {
        return name.empty() ? unknownDisplay : name;
    }
    return id + L" - " + (name.empty() ? unknownDisplay : name);
}

}

bool MainWindow::applyTheme()
{
    const UI::Theme selected = UI::selectTheme(dpi);
    setTheme(selected);
    for (UI::Control* control : std::initializer_list<UI::Control*>{
             &displayLabel, &displaySelector, &dataGroup, &readEdidButton, &readDisplayIdButton, &saveFileButton,
             &dataView, &loadFileButton, &writeEdidButton, &writeDisplayIdButton, &closeButton}) {
        control->setTheme(selected);
    }
    return true;
}

bool MainWindow::initializeView()
{
    fillDisplaySelector();
    dataView.setText(L"No data");
    saveFileButton.disable();
    writeEdidButton.disable();
    writeDisplayIdButton.disable();
    SendMessageW(displaySelector.handle(), CB_SETCURSEL, 0, 0);
    // Exactly what a selection by the user does.
    onDisplaySelected();
    return true;
}

bool MainWindow::fillDisplaySelector()
{
    displaySelector.suspendRedraw();
    displaySelector.clear();
    for (const DisplayPtr& display : displays->entries) {
        displaySelector.addItem(selectorLine(*display->edid));
    }
    SendMessageW(displaySelector.handle(), CB_SETCURSEL, static_cast<WPARAM>(selectedIndex), 0);
    displaySelector.resumeRedraw();
    return true;
}

bool MainWindow::showData()
{
    dataView.setText(hexDump(*data));
    return true;
}
