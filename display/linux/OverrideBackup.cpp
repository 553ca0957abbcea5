#include "display/linux/OverrideBackup.h"

#include "data/files/BackupFile.h"

#include <chrono>

bool OverrideBackup::backUpOverride(const DisplayData& overrideData, const std::wstring& backupFolder,
                                    std::wstring& path)
{
    return !backupFolder.empty()
        && BackupFile::save(overrideData, BackupFile::Kind::edid, backupFolder + L"/overrides",
                            std::chrono::system_clock::now(), path);
}
