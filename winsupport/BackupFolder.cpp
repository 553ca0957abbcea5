#include "winsupport/BackupFolder.h"

#include "winsupport/CoTaskMemString.h"
#include "winsupport/ShellFunctions.h"

#include <knownfolders.h>

namespace {

constexpr const wchar_t* subfolder = L"\\Oskal\\Backups";

} // namespace

std::wstring BackupFolder::locate()
{
    // The shell allocates the path; it is freed even when the call fails.
    CoTaskMemString path;
    const ShellFunctions& shell = ShellFunctions::get();
    if (FAILED(shell.getKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, path.put())) || !path.get()) {
        return {};
    }
    return std::wstring(path.get()) + subfolder;
}
