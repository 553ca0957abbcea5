/*
 * Finds the user's state folder by the XDG rules and builds the oskal and backups folders on it.
 * It tries XDG_STATE_HOME, then HOME, then the home folder in the password database, and takes
 * each only when it is absolute. problem() explains an unwritable backup folder: it walks up to
 * the part of the path that exists, reports that part's access error and, when another user owns
 * it, names that user.
 */
#include "display/linux/LinuxBackupFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The XDG rules: a relative path in the variable is ignored.
fs::path absoluteFrom(const char* value)
{
    if (!value) {
        return {};
    }
    fs::path path(value);
    // A relative path gives an empty one, which the callers take as not known.
    return path.is_absolute() ? path : fs::path();
}

fs::path homeFolder()
{
    fs::path home = absoluteFrom(std::getenv("HOME"));
    if (home.empty()) {
        const passwd* user = getpwuid(getuid());
        home = absoluteFrom(user ? user->pw_dir : nullptr);
    }
    return home;
}

// Paths are UTF-8 bytes; the messages are wide.
std::wstring wide(const fs::path& path)
{
    // Each UTF-32 code unit becomes one wchar_t.
    const std::u32string text = path.u32string();
    return std::wstring(text.begin(), text.end());
}

std::wstring wide(const char* text)
{
    return std::wstring(text, text + std::strlen(text));
}

fs::path nearestExisting(fs::path path)
{
    std::error_code error;
    // Climbs one level at a time until a folder exists or no parent is left; with only ~/.local
    // present, ~/.local/state/oskal/backups stops at ~/.local.
    while (!fs::exists(path, error) && path.has_parent_path() && path.parent_path() != path) {
        path = path.parent_path();
    }
    return path;
}

std::wstring ownerName(uid_t owner)
{
    const passwd* user = getpwuid(owner);
    return user ? wide(user->pw_name) : L"user " + std::to_wstring(owner);
}

fs::path stateFolder()
{
    const fs::path state = absoluteFrom(std::getenv("XDG_STATE_HOME"));
    if (!state.empty()) {
        return state;
    }
    const fs::path home = homeFolder();
    return home.empty() ? fs::path() : home / ".local" / "state";
}

} // namespace

bool LinuxBackupFolder::locateState(std::wstring& folder)
{
    const fs::path state = stateFolder();
    if (state.empty()) {
        return false;
    }
    // The bytes of the path are UTF-8, as the command line's arguments.
    folder = wide(state / "oskal");
    return true;
}

bool LinuxBackupFolder::locate(std::wstring& folder)
{
    std::wstring state;
    if (!locateState(state)) {
        return false;
    }
    folder = state + L"/backups";
    return true;
}

std::wstring LinuxBackupFolder::problem(const std::wstring& folder)
{
    const fs::path existing = nearestExisting(fs::path(std::u32string(folder.begin(), folder.end())));
    // Making folders below it needs both write and search rights.
    if (access(existing.c_str(), W_OK | X_OK) == 0) {
        return {};
    }
    // The errno from access is read here, before stat can change it.
    std::wstring text = L"The backup folder " + folder + L" cannot be made or written: " + wide(existing) + L": "
        + wide(std::strerror(errno)) + L".";
    struct stat status {};
    // Compared with the effective user, so a folder that root left behind is reported to a normal
    // user.
    if (stat(existing.c_str(), &status) == 0 && status.st_uid != geteuid()) {
        text += L" It belongs to " + ownerName(status.st_uid)
            + L", as a run of oskal-cli under sudo that kept HOME leaves it: give it back to your user as root, or "
              L"set XDG_STATE_HOME to a folder of yours.";
    }
    return text;
}
