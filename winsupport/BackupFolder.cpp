#include "winsupport/BackupFolder.h"

#include "winsupport/CoTaskMemString.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace {

constexpr const wchar_t* subfolder = L"\\Oskal\\Backups";

} // namespace

std::wstring BackupFolder::locate()
{
    // The shell allocates the path; it is freed even when the call fails.
    CoTaskMemString path;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, path.put())) || !path.get()) {
        return {};
    }
    return std::wstring(path.get()) + subfolder;
}
