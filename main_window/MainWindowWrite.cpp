#include "main_window/MainWindow.h"

#include "data/BackupFile.h"
#include "data/DisplayData.h"
#include "data/WriteWarning.h"
#include "display/vendor/BackupFolder.h"

#include <chrono>
#include <string_view>

namespace {

constexpr wchar_t writtenSuccessfully[] = L"Data written successfully.";
// The one failure that leaves the monitor as it was: the backup is not
// needed to put it back, so the box does not point to it.
constexpr std::wstring_view writeProtected = L"Display is write-protected.";

// The system's wait cursor, until the pointer's next cursor update: the
// window answers nothing while the transfers run.
void showWaitCursor()
{
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

}

struct MainWindow::WriteTarget {
    std::uint8_t address;
    DisplayDataPtr Oskal::DisplayImpl::*cache;
    BackupFile::Kind backupKind;
    const wchar_t* caption;
    std::wstring (*warning)(const DisplayData& data);
};

void MainWindow::onWriteEdid()
{
    static constexpr WriteTarget target{Oskal::DisplayImpl::edidAddress, &Oskal::DisplayImpl::edid,
                                        BackupFile::Kind::edid, L"Write EDID", WriteWarning::forEdid};
    runCommand(target.caption, [this] {
        if (writeSelectedDisplay(target)) {
            updateSelectedEntry();
            showMessage(writtenSuccessfully, target.caption, MB_OK);
        }
    });
}

void MainWindow::onWriteDisplayId()
{
    static constexpr WriteTarget target{Oskal::DisplayImpl::displayIdAddress, &Oskal::DisplayImpl::displayId,
                                        BackupFile::Kind::displayId, L"Write DisplayID", WriteWarning::forDisplayId};
    runCommand(target.caption, [this] {
        if (writeSelectedDisplay(target)) {
            showMessage(writtenSuccessfully, target.caption, MB_OK);
        }
    });
}

bool MainWindow::writeSelectedDisplay(const WriteTarget& target)
{
    Oskal::DisplayImpl& display = *selectedDisplay;
    DisplayDataPtr before(std::make_unique<DisplayData>());
    if (!display.readBlock(target.address, before)) {
        throw L"Failed to communicate with display.";
    }
    DisplayDataPtr& cache = display.*target.cache;
    cache = before;
    if (data->matches(*before)) {
        showMessage(L"Data already matches display.", target.caption, MB_OK);
        return false;
    }
    if (!confirmWrite(target.warning(*data), target.caption)) {
        return false;
    }
    // A write that fails part-way leaves the monitor with neither block, and
    // the cache, the only other copy of the old one, goes with the next read.
    std::wstring backupPath;
    if (backupFolder.empty()
        || !BackupFile::save(*before, target.backupKind, backupFolder, std::chrono::system_clock::now(), backupPath)) {
        throw L"Failed to save a backup of the display's data.";
    }
    showWaitCursor();
    try {
        display.writeAndVerify(target.address, cache, *data);
    } catch (const wchar_t* failure) {
        showWriteFailure(failure, backupPath, target.caption);
        return false;
    }
    return true;
}

bool MainWindow::confirmWrite(const std::wstring& warning, const std::wstring& caption)
{
    const UINT icon = warning.empty() ? 0 : MB_ICONWARNING;
    return showMessage(warning + L"Are you sure you want to write the data to the display?", caption, MB_YESNO | icon)
        == IDYES;
}

void MainWindow::showWriteFailure(const wchar_t* failure, const std::wstring& backupPath, const std::wstring& caption)
{
    std::wstring text = failure;
    if (text != writeProtected) {
        text += L"\nThe display's previous data are saved in " + backupPath + L".";
    }
    showMessage(text, caption, MB_ICONERROR);
}

void MainWindow::updateSelectedEntry()
{
    auto& entries = displays->entries;
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < entries.size()) {
        DisplayPtr& entry = entries[static_cast<std::size_t>(selectedIndex)];
        if (entry->isSameDisplay(*selectedDisplay)) {
            // A copy of a display pointer is a clone.
            entry = selectedDisplay;
        }
    }
    fillDisplaySelector();
}

std::wstring MainWindow::userBackupFolder()
{
    // Left empty when the system names no folder: every write then stops
    // at its backup and says so.
    std::wstring folder;
    BackupFolder::locate(folder);
    return folder;
}
