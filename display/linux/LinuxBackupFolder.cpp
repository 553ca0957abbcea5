#include "display/linux/LinuxBackupFolder.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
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

bool LinuxBackupFolder::locate(std::wstring& folder)
{
    const fs::path state = stateFolder();
    if (state.empty()) {
        return false;
    }
    // The bytes of the path are UTF-8, as the command line's arguments.
    const std::u32string text = (state / "oskal" / "backups").u32string();
    folder = std::wstring(text.begin(), text.end());
    return true;
}
