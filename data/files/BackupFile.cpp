#include "data/files/BackupFile.h"

#include "data/files/FileAccess.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

namespace {

using FileAccess::filePath;
using FileAccess::wideText;

constexpr std::string_view extension = ".bin";
constexpr std::wstring_view edidWord = L"-EDID";
constexpr std::wstring_view displayIdWord = L"-DisplayID";
// YYYYMMDD-HHMMSS
constexpr std::size_t timeStampLength = 15;
constexpr std::size_t dateLength = 8;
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
    const std::wstring_view word = kind == BackupFile::Kind::edid ? edidWord : displayIdWord;
    std::string name = timeStamp + std::string(word.begin(), word.end());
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
    const std::filesystem::path folderPath = std::filesystem::absolute(FileAccess::filePath(folder), error);
    if (!timeStamp || error) {
        return false;
    }
    if (!createPrivateFolders(folderPath)) {
        return false;
    }
    const std::filesystem::path temporary = temporaryFile(folderPath);
    if (!block.saveRaw(FileAccess::wideText(temporary))) {
        return false;
    }
    const auto saved = copyToNewName(temporary, folderPath, baseName(*timeStamp, block, kind));
    // Best effort: a stray temporary file is harmless, and the outcome is the copy's.
    std::filesystem::remove(temporary, error);
    if (!saved) {
        return false;
    }
    path = FileAccess::wideText(*saved);
    return true;
}

namespace {

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isTimeStamp(std::wstring_view text)
{
    for (std::size_t i = 0; i < timeStampLength; ++i) {
        if (i == dateLength ? text[i] != L'-' : !isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// The name's kind word, when it ends the name or a hyphen follows it.
bool kindWordAt(std::wstring_view stem, std::wstring_view word)
{
    const std::wstring_view rest = stem.substr(timeStampLength);
    return rest.starts_with(word) && (rest.size() == word.size() || rest[word.size()] == L'-');
}

struct Candidate {
    BackupFile::Entry entry;
    std::wstring name;
};

// Newer first: by the time stamp, then by the -2, -3 ... suffix that a
// later backup of the same second gets, which makes its name longer or,
// at equal length, greater.
bool newer(const Candidate& a, const Candidate& b)
{
    const std::wstring_view aStamp = std::wstring_view(a.name).substr(0, timeStampLength);
    const std::wstring_view bStamp = std::wstring_view(b.name).substr(0, timeStampLength);
    if (aStamp != bStamp) {
        return aStamp > bStamp;
    }
    if (a.name.size() != b.name.size()) {
        return a.name.size() > b.name.size();
    }
    return a.name > b.name;
}

} // namespace

std::optional<BackupFile::Kind> BackupFile::kindOf(const std::wstring& path)
{
    const std::filesystem::path file = FileAccess::filePath(path);
    if (FileAccess::wideText(file.extension()) != std::wstring(extension.begin(), extension.end())) {
        return std::nullopt;
    }
    const std::wstring stem = FileAccess::wideText(file.stem());
    if (stem.size() < timeStampLength || !isTimeStamp(stem)) {
        return std::nullopt;
    }
    if (kindWordAt(stem, edidWord)) {
        return Kind::edid;
    }
    if (kindWordAt(stem, displayIdWord)) {
        return Kind::displayId;
    }
    return std::nullopt;
}

std::vector<BackupFile::Entry> BackupFile::list(const std::wstring& folder, Kind kind, const std::wstring& productId)
{
    std::vector<Candidate> matching;
    std::vector<Candidate> others;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(FileAccess::filePath(folder), error)) {
        const std::wstring path = FileAccess::wideText(file.path());
        if (!file.is_regular_file(error) || kindOf(path) != kind) {
            continue;
        }
        Candidate candidate{{path, {}}, FileAccess::wideText(file.path().filename())};
        DisplayData block;
        if (block.loadFile(path)) {
            block.productId(candidate.entry.productId);
        }
        const bool sameProduct = !productId.empty() && candidate.entry.productId == productId;
        (sameProduct ? matching : others).push_back(std::move(candidate));
    }
    std::sort(matching.begin(), matching.end(), newer);
    std::sort(others.begin(), others.end(), newer);
    std::vector<Entry> entries;
    for (auto* group : {&matching, &others}) {
        for (Candidate& candidate : *group) {
            entries.push_back(std::move(candidate.entry));
        }
    }
    return entries;
}
