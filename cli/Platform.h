#pragma once

#include "cli/Displays.h"

#include <memory>
#include <string>

// What the display commands take from the system they run on, chosen here
// and nowhere else.
class Platform {
public:
    // This system's displays, not looked for yet.
    static std::unique_ptr<Displays> displays();
    // The folder that backups go to (it may not exist yet); empty when the
    // system cannot name it, and then every write stops at its backup.
    static std::wstring backupFolder();
    // Why the backup folder cannot be made or written, as far as the system
    // tells; empty when it does not.
    static std::wstring backupFolderProblem(const std::wstring& folder);
};
