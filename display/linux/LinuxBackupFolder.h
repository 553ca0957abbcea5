#pragma once

#include <string>

// Where the backups of monitor blocks go on Linux: oskal/backups in the
// user's XDG state folder ($XDG_STATE_HOME, by default ~/.local/state),
// which is the user's own and is kept across restarts.
class LinuxBackupFolder {
public:
    // The folder's full path (it may not exist yet); false, with folder
    // untouched, when neither $XDG_STATE_HOME nor the home folder is known.
    static bool locate(std::wstring& folder);
};
