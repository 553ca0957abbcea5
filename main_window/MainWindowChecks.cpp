#include "main_window/MainWindow.h"

#include "data/DisplayData.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int32_t edidBlockSize = 128;
constexpr std::size_t extensionCountOffset = 126;

// The extension blocks the base block declares, as far as data hold them; a
// trailing partial block counts, so that it is offered for removal.
bool hasInvalidExtensionBlock(const DisplayData& data)
{
    const std::int32_t held = (data.size() + edidBlockSize - 1) / edidBlockSize;
    const std::int32_t blocks = std::min(held, data.bytes[extensionCountOffset] + 1);
    for (std::int32_t i = 1; i < blocks; ++i) {
        if (!data.isValidExtensionBlock(i)) {
            return true;
        }
    }
    return false;
}

}

void MainWindow::checkEdid(const std::wstring& caption)
{
    if (!data->hasEdidHeader()) {
        // Data whose header the user keeps are not judged any further.
        if (!ask(L"EDID header is corrupted. Fix?", caption)) {
            return;
        }
        data->repairHeader();
        showData();
    }
    if (hasInvalidExtensionBlock(*data) && ask(L"EDID extension block is invalid. Remove?", caption)) {
        data->removeInvalidExtensionBlocks();
        showData();
    }
    if (!data->edidChecksumValid() && ask(L"EDID checksum is invalid. Fix?", caption)) {
        data->fixEdidChecksums();
        showData();
    }
}

void MainWindow::checkDisplayId(const std::wstring& caption)
{
    if (!data->displayIdChecksumValid() && ask(L"DisplayID checksum is invalid. Fix?", caption)) {
        data->fixDisplayIdChecksums();
        showData();
    }
}
