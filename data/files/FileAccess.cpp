#include "data/files/FileAccess.h"

#include "data/files/NewFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr std::size_t readStepSize = 4096;

// Reads in small steps, so that a small file costs no more than its size.
std::optional<FileAccess::FileStart> readFileStart(std::ifstream& file, std::size_t limit)
{
    FileAccess::FileStart start;
    std::array<char, readStepSize> chunk;
    while (start.bytes.size() < limit) {
        const std::size_t wanted = std::min(chunk.size(), limit - start.bytes.size());
        file.read(chunk.data(), static_cast<std::streamsize>(wanted));
        if (file.bad()) {
            return std::nullopt;
        }
        start.bytes.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (file.eof()) {
            return start;
        }
    }
    start.wholeFile = file.peek() == std::ifstream::traits_type::eof();
    if (file.bad()) {
        return std::nullopt;
    }
    return start;
}

// A name beside target that no other save picks: target's own name, hidden,
// with a random tag.
std::filesystem::path temporaryBeside(const std::filesystem::path& target)
{
    std::random_device random;
    const unsigned long long tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    std::filesystem::path name = ".";
    name += target.filename();
    // Appended piece by piece: GCC 12's -O2 mistakes "." + std::string for
    // an overlapping copy (-Wrestrict) in the release build.
    name += ".";
    name += std::to_string(tag);
    name += ".oskal-tmp";
    return target.parent_path() / name;
}

} // namespace

namespace FileAccess {

// On Windows a wide path is the native one. Elsewhere a wide string would
// be converted through the process locale, which may not know the
// characters (the C locale knows only ASCII); as UTF-32 it always converts.
std::filesystem::path filePath(const std::wstring& path)
{
    if constexpr (sizeof(wchar_t) == sizeof(char32_t)) {
        return std::filesystem::path(std::u32string(path.begin(), path.end()));
    } else {
        return std::filesystem::path(path);
    }
}

std::wstring wideText(const std::filesystem::path& path)
{
    if constexpr (sizeof(wchar_t) == sizeof(char32_t)) {
        const std::u32string text = path.u32string();
        return std::wstring(text.begin(), text.end());
    } else {
        return path.wstring();
    }
}

std::optional<FileStart> readStart(const std::wstring& path, std::size_t limit)
{
    std::ifstream file(filePath(path), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return readFileStart(file, limit);
}

// The new content goes to a file beside the target, which then replaces
// the target in one rename: a write that fails (full disk, lost network
// share) never reaches the target. The file's name is new each time and
// the file is made where nothing is, so that nothing another user put
// beside the target (a link to a file of root's) is written through.
bool replaceFile(const std::wstring& path, const std::string& content)
{
    const std::filesystem::path targetPath = filePath(path);
    const std::filesystem::path temporary = temporaryBeside(targetPath);
    {
        NewFile file(temporary);
        if (!file.isOpen()) {
            return false;
        }
        if (file.writeAndClose(content)) {
            std::error_code error;
            std::filesystem::rename(temporary, targetPath, error);
            if (!error) {
                return true;
            }
        }
    }
    // Best effort: the caller learns of the failure either way, and the
    // target is untouched.
    std::error_code error;
    std::filesystem::remove(temporary, error);
    return false;
}

// The backups and the state beside them are the user's own: each folder
// made for them opens to its owner only, those above them included.
bool createPrivateFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder && !createPrivateFolders(folder.parent_path())) {
        return false;
    }
    if (!std::filesystem::create_directory(folder, error) && error) {
        return false;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return !error;
}

} // namespace FileAccess
