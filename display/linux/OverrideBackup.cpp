/*
 * Saves an override's bytes through BackupFile as an EDID backup in the overrides subfolder,
 * stamped with the current time; an empty backup folder gives false before any file is touched.
 */
#include "display/linux/OverrideBackup.h"

#include "data/files/BackupFile.h"

#include <chrono>

bool OverrideBackup::backUpOverride(const DisplayData& overrideData, const std::wstring& backupFolder,
                                    std::wstring& path)
{
    return !backupFolder.empty()
        && BackupFile::save(overrideData, BackupFile::Kind::edid, folder(backupFolder),
                            std::chrono::system_clock::now(), path);
}

std::wstring OverrideBackup::folder(const std::wstring& backupFolder)
{
    return backupFolder + L"/overrides";
}
