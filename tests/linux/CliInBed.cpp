#include "CliInBed.h"

#include <glib.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto timeout = std::chrono::seconds(60);
// The user and group nobody, for whom a node the bed keeps for root does not open.
constexpr uid_t ordinaryUser = 65534;
constexpr gid_t ordinaryGroup = 65534;

// Closes a descriptor when the run is done with it, however it ends.
class OwnedFile {
public:
    explicit OwnedFile(const std::filesystem::path& path)
        : fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
    {
    }
    ~OwnedFile()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    int fd;
};

std::string contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The preload library sends the program's /sys and /dev to the bed; an
// AddressSanitizer program must not insist on being loaded first.
gchar** environmentFor(const KernelTestBed& bed, const std::map<std::string, std::optional<std::string>>& changes)
{
    gchar** environment = g_get_environ();
    const char* asan = g_environ_getenv(environment, "ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0";
    environment = g_environ_setenv(environment, "ASAN_OPTIONS", asanOptions.c_str(), TRUE);
    environment = g_environ_setenv(environment, "LD_PRELOAD", "libumockdev-preload.so.0", TRUE);
    environment = g_environ_setenv(environment, "UMOCKDEV_DIR", bed.root().c_str(), TRUE);
    for (const auto& [name, value] : changes) {
        environment = value ? g_environ_setenv(environment, name.c_str(), value->c_str(), TRUE)
                            : g_environ_unsetenv(environment, name.c_str());
    }
    return environment;
}

void becomeOrdinaryUser(gpointer)
{
    if (setgroups(0, nullptr) != 0 || setgid(ordinaryGroup) != 0 || setuid(ordinaryUser) != 0) {
        _exit(126);
    }
}

// The user nobody may not reach the build tree, when the checkout lies in a
// folder only its owner enters (a home folder, a mktemp -d folder): a copy of
// the program in the run's folder, which this process opens to everyone.
std::filesystem::path programFor(const KernelTestBed& bed, const std::filesystem::path& folder)
{
    if (!bed.needsOrdinaryUser()) {
        return OSKAL_CLI_PATH;
    }
    namespace fs = std::filesystem;
    const fs::path copy = folder / "oskal-cli";
    if (!fs::exists(copy)) {
        fs::copy_file(OSKAL_CLI_PATH, copy);
    }
    const fs::perms everyoneRuns = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
        | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(copy, everyoneRuns);
    fs::permissions(folder, everyoneRuns);
    return copy;
}

int waitFor(GPid child)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

CliInBed CliInBed::run(const KernelTestBed& bed, const std::vector<std::string>& words,
                       const std::filesystem::path& folder,
                       const std::map<std::string, std::optional<std::string>>& environment)
{
    static int runs = 0;
    const std::string run = std::to_string(++runs);
    const auto outPath = folder / ("cli-out-" + run + ".txt");
    const auto errPath = folder / ("cli-err-" + run + ".txt");
    CliInBed result;
    {
        const OwnedFile out(outPath);
        const OwnedFile err(errPath);
        const std::string program = programFor(bed, folder).string();
        std::vector<gchar*> argv{const_cast<gchar*>(program.c_str())};
        for (const std::string& word : words) {
            argv.push_back(const_cast<gchar*>(word.c_str()));
        }
        argv.push_back(nullptr);
        gchar** envp = environmentFor(bed, environment);
        GPid child = 0;
        GError* error = nullptr;
        const bool started = g_spawn_async_with_fds(folder.c_str(), argv.data(), envp, G_SPAWN_DO_NOT_REAP_CHILD,
                                                    bed.needsOrdinaryUser() ? becomeOrdinaryUser : nullptr, nullptr,
                                                    &child, -1, out.fd, err.fd, &error);
        g_strfreev(envp);
        if (!started) {
            result.err = error ? error->message : "cannot start oskal-cli";
            g_clear_error(&error);
            return result;
        }
        result.exitCode = waitFor(child);
        g_spawn_close_pid(child);
    }
    result.out = contents(outPath);
    result.err = contents(errPath);
    return result;
}
