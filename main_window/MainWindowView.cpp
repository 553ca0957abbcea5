#include "main_window/MainWindow.h"

#include "data/block/DisplayData.h"
#include "display/DisplayImpl.h"
#include "main_window/EditDialog.h"
#include "main_window/ProgramNames.h"
#include "ui/Theme.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr std::size_t bytesPerLine = 16;
constexpr wchar_t hexDigits[] = L"0123456789ABCDEF";
constexpr wchar_t unknownDisplay[] = L"Unknown Display";
constexpr wchar_t detailsCaption[] = L"Details";
// Before the title while the data differ from those read or loaded.
constexpr wchar_t editedMark[] = L"* ";
constexpr wchar_t editCaption[] = L"Edit EDID";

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
             &dataView, &loadFileButton, &writeEdidButton, &writeDisplayIdButton, &detailsButton, &editButton,
             &restoreButton, &overrideButton, &closeButton}) {
        control->setTheme(selected);
    }
    // Details hears the same system changes; it follows them from here so
    // that both windows always agree.
    if (details) {
        details->applyTheme();
    }
    return true;
}

bool MainWindow::initializeView()
{
    fillDisplaySelector();
    showData();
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
    const bool held = !data->bytes.empty();
    dataView.setText(held ? hexDump(*data) : ProgramNames::noDataText);
    for (UI::Controls::Button* button : {&saveFileButton, &writeEdidButton, &writeDisplayIdButton}) {
        if (held) {
            button->enable();
        } else {
            button->disable();
        }
    }
    // A DisplayID is not edited, nor an EDID whose header would be
    // written back damaged.
    if (data->isEdid() && data->hasEdidHeader()) {
        editButton.enable();
    } else {
        editButton.disable();
    }
    if (details) {
        details->showData(*data);
    }
    const std::wstring shownTitle = (history.modified(*data) ? editedMark : L"") + ProgramNames::windowTitle;
    return SetWindowTextW(hwnd, shownTitle.c_str()) != 0;
}

void MainWindow::onDetails()
{
    runCommand(detailsCaption, [this] {
        if (!details) {
            details = std::make_unique<DetailsWindow>(*this);
            details->showData(*data);
        }
        details->open();
    });
}

void MainWindow::onEdit()
{
    runCommand(editCaption, [this] {
        EditDialog dialog(*this, *data, [this](const DisplayData& edited) {
            applyEdit(DisplayDataPtr(std::make_unique<DisplayData>(edited)));
        });
        dialog.run();
    });
}
