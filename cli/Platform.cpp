/*
 * Chooses at compile time the display list and the backup folder lookup for Windows or Linux. The
 * commands therefore call one interface, and on Windows the folder problem is always empty.
 */
#include "cli/Platform.h"

#ifdef _WIN32
#include "cli/VendorDisplays.h"
#include "winsupport/BackupFolder.h"
#else
#include "cli/LinuxDisplays.h"
#include "display/linux/LinuxBackupFolder.h"
#endif

std::unique_ptr<Displays> Platform::displays()
{
#ifdef _WIN32
    return std::make_unique<VendorDisplays>();
#else
    return std::make_unique<LinuxDisplays>();
#endif
}

std::wstring Platform::backupFolder()
{
#ifdef _WIN32
    return BackupFolder::locate();
#else
    // folder starts empty and keeps whatever locate leaves in it.
    std::wstring folder;
    LinuxBackupFolder::locate(folder);
    return folder;
#endif
}

std::wstring Platform::backupFolderProblem([[maybe_unused]] const std::wstring& folder)
{
#ifdef _WIN32
    return {};
#else
    return LinuxBackupFolder::problem(folder);
#endif
}
