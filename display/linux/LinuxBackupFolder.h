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
    // The folder above it, oskal in the state folder, where the tool keeps
    // what it learnt of the machine; false as for locate().
    static bool locateState(std::wstring& folder);
    // Why the user cannot make or write folder: the nearest folder of its
    // path that exists, the system's reason, and whose it is when it is not
    // the user's (as a run under sudo that kept HOME leaves it). Empty when
    // the user may write there.
    static std::wstring problem(const std::wstring& folder);
};
