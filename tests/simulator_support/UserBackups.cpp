/*
 * Finds the program's backup folder under the user's local application data folder and lists the
 * files in a folder without throwing.
 */
#include "simulator_support/UserBackups.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

std::filesystem::path userBackupFolder()
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
    // An empty path is returned when the known folder cannot be found.
    std::filesystem::path folder = SUCCEEDED(result) ? std::filesystem::path(path) / "Oskal" / "Backups" : "";
    // The returned string must be freed whether or not the call succeeded, and freeing null is
    // allowed.
    CoTaskMemFree(path);
    return folder;
}

std::set<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads make a missing or unreadable folder give an empty or partial set
    // instead of an exception; iteration stops at the first error.
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        files.insert(entry->path());
    }
    return files;
}
