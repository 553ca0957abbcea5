/*
 * Saves a copy of an override into an overrides folder inside the backup folder, through
 * BackupFile, stamped with the current system time.
 */
#include "data/files/OverrideBackup.h"

#include "data/files/BackupFile.h"
#include "data/files/FileAccess.h"

#include <chrono>

namespace {

constexpr wchar_t overridesFolder[] = L"overrides";

} // namespace

std::wstring OverrideBackup::folder(const std::wstring& backupFolder)
{
    // An empty result tells save to refuse.
    return backupFolder.empty() ? std::wstring()
                                : FileAccess::wideText(FileAccess::filePath(backupFolder) / overridesFolder);
}

bool OverrideBackup::save(const DisplayData& replaced, const std::wstring& backupFolder, std::wstring& path)
{
    const std::wstring target = folder(backupFolder);
    return !target.empty()
        && BackupFile::save(replaced, BackupFile::Kind::edid, target, std::chrono::system_clock::now(), path);
}
