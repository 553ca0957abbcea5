#include "main_window/MainWindow.h"

#include "data/DisplayData.h"
#include "display/DisplayImpl.h"

#include <string>

namespace {

constexpr wchar_t readEdidCaption[] = L"Read EDID";
constexpr wchar_t readDisplayIdCaption[] = L"Read DisplayID";

}

void MainWindow::onDisplaySelected()
{
    selectedIndex = static_cast<std::int32_t>(SendMessageW(displaySelector.handle(), CB_GETCURSEL, 0, 0));
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < displays->entries.size()) {
        // A copy of a display pointer is a clone.
        selectedDisplay = displays->entries[static_cast<std::size_t>(selectedIndex)];
    }
}

void MainWindow::onReadEdid()
{
    runCommand(readEdidCaption, [this] {
        readSelectedDisplay(Oskal::DisplayImpl::edidAddress, selectedDisplay->edid, readEdidCaption);
        if (data->isEdid()) {
            checkEdid(readEdidCaption);
        } else if (data->isDisplayId()) {
            checkDisplayId(readEdidCaption);
        } else {
            showMessage(L"Data is not a valid EDID or DisplayID.", readEdidCaption, MB_ICONWARNING);
        }
    });
}

void MainWindow::onReadDisplayId()
{
    runCommand(readDisplayIdCaption, [this] {
        readSelectedDisplay(Oskal::DisplayImpl::displayIdAddress, selectedDisplay->displayId, readDisplayIdCaption);
        // An EDID behind the DisplayID address is not accepted as one.
        if (data->isDisplayId()) {
            checkDisplayId(readDisplayIdCaption);
        } else {
            showMessage(L"Data is not a valid DisplayID.", readDisplayIdCaption, MB_ICONWARNING);
        }
    });
}

void MainWindow::readSelectedDisplay(std::uint8_t address, DisplayDataPtr& cache, const std::wstring& caption)
{
    // On failure readBlock leaves data as it was, so a failed read changes nothing.
    if (!selectedDisplay->readBlock(address, data)) {
        throw L"Failed to communicate with display.";
    }
    cache = data;
    showData();
    saveFileButton.enable();
    writeEdidButton.enable();
    writeDisplayIdButton.enable();
    // A read brings 256 bytes at most; the data may declare more.
    if (data->size() < data->expectedSize()) {
        const std::wstring size = std::to_wstring(data->size());
        showMessage(L"Data contains more than " + size + L" bytes.\nOnly the first " + size + L" bytes were read.",
                    caption, MB_ICONWARNING);
    }
}
