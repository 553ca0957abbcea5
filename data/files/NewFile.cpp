/*
 * Creates a file with the system's exclusive-create call, writes content to it in steps, then
 * closes it. The handle is held as an intptr_t that stores either a POSIX descriptor or a Windows
 * HANDLE. The constructor stores create()'s result. writeAndClose calls writeSome until every byte
 * is taken or a call fails, and close() then sets the handle to none. Because of that reset, the
 * destructor's own close finds nothing left to close.
 */
#include "data/files/NewFile.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// open() returns -1 on failure, and create() maps INVALID_HANDLE_VALUE to this same value, so one
// test serves both platforms.
constexpr std::intptr_t none = -1;
// What one system call is given at most, well within both platforms' types.
constexpr std::size_t writeStep = 1 << 20;

#ifdef _WIN32

HANDLE asHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t create(const std::filesystem::path& path)
{
    // CREATE_NEW fails on any name that exists, a link included, and
    // FILE_FLAG_OPEN_REPARSE_POINT keeps the call from resolving one.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A HANDLE is pointer-sized, so it round-trips through intptr_t.
    return file == INVALID_HANDLE_VALUE ? none : reinterpret_cast<std::intptr_t>(file);
}

bool writeSome(std::intptr_t handle, const char* data, std::size_t size, std::size_t& written)
{
    DWORD done = 0;
    // The cast to DWORD cannot truncate, since writeStep caps size at 2^20.
    if (!WriteFile(asHandle(handle), data, static_cast<DWORD>(size), &done, nullptr)) {
        return false;
    }
    written = done;
    // A write that took no bytes counts as failure, so the loop in writeAndClose cannot spin
    // without progress.
    return done > 0;
}

bool closeHandle(std::intptr_t handle)
{
    return CloseHandle(asHandle(handle)) != 0;
}

#else

std::intptr_t create(const std::filesystem::path& path)
{
    // O_EXCL with O_CREAT already fails on a link; O_NOFOLLOW says so twice.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool writeSome(std::intptr_t handle, const char* data, std::size_t size, std::size_t& written)
{
    const ssize_t done = ::write(static_cast<int>(handle), data, size);
    if (done < 0) {
        written = 0;
        // An interrupted call wrote nothing. Returning true with written set to 0 makes the caller
        // send the same step again.
        return errno == EINTR;
    }
    written = static_cast<std::size_t>(done);
    return done > 0;
}

bool closeHandle(std::intptr_t handle)
{
    return ::close(static_cast<int>(handle)) == 0;
}

#endif

} // namespace

NewFile::NewFile(const std::filesystem::path& path)
    : handle(create(path))
{
}

NewFile::~NewFile()
{
    close();
}

bool NewFile::isOpen() const
{
    return handle != none;
}

bool NewFile::writeAndClose(const std::string& content)
{
    std::size_t at = 0;
    // 3 MiB of content takes at least three steps of 1 MiB, and more when the system takes less
    // per call. A file that never opened skips the loop, and close() then returns false.
    while (isOpen() && at < content.size()) {
        std::size_t written = 0;
        if (!writeSome(handle, content.data() + at, std::min(content.size() - at, writeStep), written)) {
            close();
            return false;
        }
        at += written;
    }
    // Empty content still succeeds on an open file, as long as the close does. A close that fails
    // makes the save fail too.
    return close() && at == content.size();
}

bool NewFile::close()
{
    if (!isOpen()) {
        return false;
    }
    const bool closed = closeHandle(handle);
    // The handle is cleared even when the close failed, so it is never closed twice.
    handle = none;
    return closed;
}
