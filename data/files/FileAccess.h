#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The file system side of the data file formats. Paths are wide file-system
// paths on every platform.
namespace FileAccess {

// A wide file-system path as the standard library takes it, and back,
// without going through the process locale.
std::filesystem::path filePath(const std::wstring& path);
std::wstring wideText(const std::filesystem::path& path);

// The start of a file, read into memory once.
struct FileStart {
    std::string bytes;
    // False when the file goes on past these bytes.
    bool wholeFile = true;
};

// Up to limit bytes from the start of the file; nothing when it cannot be
// opened or read.
std::optional<FileStart> readStart(const std::wstring& path, std::size_t limit);

// Replaces the file with content in one step: a save that fails half way
// leaves the file it was to replace as it was.
bool replaceFile(const std::wstring& path, const std::string& content);

// Makes folder and the folders above it that are missing, each open to its
// owner only; true when folder is there.
bool createPrivateFolders(const std::filesystem::path& folder);

} // namespace FileAccess
