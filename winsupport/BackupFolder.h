#pragma once

#include <string>

// Where the backups of monitor blocks go: Oskal\Backups in the current
// user's local application data folder, which stays on this machine and
// is the user's own, whatever roams with the profile.
class BackupFolder {
public:
    // The folder's full path (it may not exist yet); empty when the system
    // cannot name the local application data folder, and then every write
    // stops at its backup and says so. Raises what loading shell32.dll or
    // ole32.dll raises.
    static std::wstring locate();
};
