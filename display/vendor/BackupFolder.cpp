#include "display/vendor/BackupFolder.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <memory>

namespace {

constexpr const wchar_t* subfolder = L"\\Oskal\\Backups";

// The shell allocates the path; it is freed even when the call fails.
using ShellString = std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)>;

} // namespace

bool BackupFolder::locate(std::wstring& folder)
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
    const ShellString owner(path, &CoTaskMemFree);
    if (FAILED(result) || !owner) {
        return false;
    }
    folder = std::wstring(owner.get()) + subfolder;
    return true;
}
