#include "main_window/MainWindow.h"

#include "main_window/FactoryEdidDialog.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr wchar_t factoryCaption[] = L"Factory EDID";

}

void MainWindow::findFactoryEdid(const DisplayData& held)
{
    std::wstring folder = collectionFolder.load().value_or(L"");
    if (folder.empty() && !chooseCollectionFolder(hwnd, folder)) {
        return;
    }
    FactoryEdidDialog dialog(*this, held, folder, [this, &dialog](std::wstring& chosen) {
        return chooseCollectionFolder(dialog.hwnd, chosen);
    });
    announce(dialog);
    if (dialog.run() != FactoryEdidDialog::loadAnswer || !dialog.picked()) {
        return;
    }
    // A group holds only sound EDIDs of the display's own product, so the
    // load asks nothing and always takes it.
    acceptLoadedData(DisplayDataPtr(std::make_unique<DisplayData>(dialog.picked()->data)), factoryCaption);
    std::wstring said;
    for (const std::wstring& line : dialog.pickedLines()) {
        said += (said.empty() ? L"" : L"\n") + line;
    }
    showMessage(said, factoryCaption, MB_ICONINFORMATION);
}
