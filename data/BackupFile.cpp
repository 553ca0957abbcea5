#include "data/BackupFile.h"

#include "data/FileAccess.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

namespace {

using FileAccess::filePath;
using FileAccess::wideText;

constexpr std::string_view extension = ".bin";
constexpr std::string_view forbiddenNameChars = "<>:\"/\\|?*";
constexpr char nameReplacement = '_';
// Writes within one second of each other that keep a monitor's name apart;
// far more than a person or a script can start.
constexpr int maxNamesPerSecond = 1000;

std::optional<std::string> localTimeStamp(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    // The process has one thread; the shared result is copied at once.
    const std::tm* local = std::localtime(&seconds);
    if (!local) {
        return std::nullopt;
    }
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", local);
    if (length == 0) {
        return std::nullopt;
    }
    return std::string(text, length);
}

// Only printable ASCII is kept, one character per byte, so that a name is
// the same on every file system; what Windows cannot hold in a name goes.
std::string nameSafe(std::string text)
{
    for (char& c : text) {
        const auto value = static_cast<unsigned char>(c);
        if (value < 0x20 || value > 0x7E || forbiddenNameChars.find(c) != std::string_view::npos) {
            c = nameReplacement;
        }
    }
    return text;
}

std::string baseName(const std::string& timeStamp, const DisplayData& block, BackupFile::Kind kind)
{
    std::string name = timeStamp + (kind == BackupFile::Kind::edid ? "-EDID" : "-DisplayID");
    std::string productId;
    if (block.productId(productId) && !productId.empty()) {
        name += '-' + nameSafe(productId);
    }
    return name;
}

std::filesystem::path candidate(const std::filesystem::path& folder, const std::string& base, int number)
{
    std::string name = base;
    if (number > 1) {
        name += '-' + std::to_string(number);
    }
    name += extension;
    return folder / name;
}

// A name no other writer picks, for the block before it gets its real name.
std::filesystem::path temporaryFile(const std::filesystem::path& folder)
{
    std::random_device random;
    const unsigned long long tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    return folder / (".oskal-backup-" + std::to_string(tag) + ".tmp");
}

// Copies the written block to the first free name. Copying without the
// overwrite option creates the target exclusively, so that two writers in
// the same second (two monitors programmed at once) both keep their file.
std::optional<std::filesystem::path> copyToNewName(const std::filesystem::path& source,
                                                   const std::filesystem::path& folder, const std::string& base)
{
    for (int number = 1; number <= maxNamesPerSecond; ++number) {
        const std::filesystem::path target = candidate(folder, base, number);
        std::error_code error;
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, error);
        if (!error) {
            return target;
        }
        if (error != std::errc::file_exists) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The backups are the user's own: each folder made for them opens to its
// owner only, the state folder above them included.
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

} // namespace

bool BackupFile::save(const DisplayData& block, Kind kind, const std::wstring& folder,
                      std::chrono::system_clock::time_point time, std::wstring& path)
{
    const auto timeStamp = localTimeStamp(time);
    std::error_code error;
    const std::filesystem::path folderPath = std::filesystem::absolute(filePath(folder), error);
    if (!timeStamp || error) {
        return false;
    }
    if (!createPrivateFolders(folderPath)) {
        return false;
    }
    const std::filesystem::path temporary = temporaryFile(folderPath);
    if (!block.saveRaw(wideText(temporary))) {
        return false;
    }
    const auto saved = copyToNewName(temporary, folderPath, baseName(*timeStamp, block, kind));
    // Best effort: a stray temporary file is harmless, and the outcome is the copy's.
    std::filesystem::remove(temporary, error);
    if (!saved) {
        return false;
    }
    path = wideText(*saved);
    return true;
}
