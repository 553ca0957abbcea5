#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A file that this save alone made: created only where nothing is, never
// through a symbolic link, so that a link planted at its name (to a file
// that root may write, in a folder shared with others) is never followed.
// The standard library creates exclusively only from C++23 on, so this is
// the data library's one call into the system: open with O_EXCL and
// O_NOFOLLOW on POSIX, CreateFileW with CREATE_NEW on Windows.
class NewFile {
public:
    // Creates path; isOpen() is false when anything (a file, a folder, a
    // link) is there or the folder refuses it.
    explicit NewFile(const std::filesystem::path& path);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool isOpen() const;
    // All of content, then the file closed; false when the system refused
    // any of it.
    bool writeAndClose(const std::string& content);

private:
    bool close();

    // A POSIX descriptor or a Windows handle; -1 for none on both.
    std::intptr_t handle;
};
