#include "data/files/BackupFile.h"

#include "data/files/FileAccess.h"
#include "data/files/NewFile.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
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

// Writes the block to the first free name. Each file is made only where
// nothing is, so that two writers in the same second (two monitors
// programmed at once) both keep their file and no link is followed.
std::optional<std::filesystem::path> saveToNewName(const DisplayData& block, const std::filesystem::path& folder,
                                                   const std::string& base)
{
    const std::string content(block.bytes.begin(), block.bytes.end());
    for (int number = 1; number <= maxNamesPerSecond; ++number) {
        const std::filesystem::path target = candidate(folder, base, number);
        NewFile file(target);
        std::error_code error;
        if (!file.isOpen()) {
            if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
                continue;
            }
            return std::nullopt;
        }
        if (file.writeAndClose(content)) {
            return target;
        }
        // Best effort: the outcome is the failure either way.
        std::filesystem::remove(target, error);
        return std::nullopt;
    }
    return std::nullopt;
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
    if (!FileAccess::createPrivateFolders(folderPath)) {
        return false;
    }
    const auto saved = saveToNewName(block, folderPath, baseName(*timeStamp, block, kind));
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

// The two digits at text[at], as a number.
int twoDigits(std::wstring_view text, std::size_t at)
{
    return (text[at] - L'0') * 10 + (text[at + 1] - L'0');
}

// The local time of a name's time stamp, YYYYMMDD-HHMMSS.
std::chrono::local_seconds stampTime(std::wstring_view stamp)
{
    using namespace std::chrono;
    const year_month_day date{year(twoDigits(stamp, 0) * 100 + twoDigits(stamp, 2)),
                              month(static_cast<unsigned>(twoDigits(stamp, 4))),
                              day(static_cast<unsigned>(twoDigits(stamp, 6)))};
    return local_days(date) + hours(twoDigits(stamp, 9)) + minutes(twoDigits(stamp, 11))
        + seconds(twoDigits(stamp, 13));
}

// Newer first: by the time stamp, then by the -2, -3 ... suffix that a
// later backup of the same second gets, which makes its name longer or,
// at equal length, greater.
bool newer(const BackupFile::Entry& a, const BackupFile::Entry& b)
{
    if (a.time != b.time) {
        return a.time > b.time;
    }
    if (a.path.size() != b.path.size()) {
        return a.path.size() > b.path.size();
    }
    return a.path > b.path;
}

BackupFile::Entry entryOf(const std::filesystem::directory_entry& file, BackupFile::Kind kind,
                          const std::wstring& productId)
{
    BackupFile::Entry entry;
    entry.path = FileAccess::wideText(file.path());
    entry.time = stampTime(FileAccess::wideText(file.path().filename()));
    entry.kind = kind;
    std::error_code error;
    entry.size = file.file_size(error);
    DisplayData block;
    if (block.loadFile(entry.path)) {
        block.productId(entry.productId);
        entry.serial = BackupFile::serialOf(block);
    }
    entry.otherProduct = !productId.empty() && entry.productId != productId;
    return entry;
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
    std::vector<Entry> entries;
    std::error_code error;
    // Not recursive: the overrides/ folder inside keeps the overrides that
    // were replaced, which never were a monitor's own.
    for (const auto& file : std::filesystem::directory_iterator(FileAccess::filePath(folder), error)) {
        if (file.is_regular_file(error) && kindOf(FileAccess::wideText(file.path())) == kind) {
            entries.push_back(entryOf(file, kind, productId));
        }
    }
    // Within each group the newest first.
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        return a.otherProduct != b.otherProduct ? b.otherProduct : newer(a, b);
    });
    return entries;
}

EdidUnitFields BackupFile::serialOf(const DisplayData& block)
{
    if (block.isDisplayId()) {
        return {};
    }
    EdidUnitFields serial = EdidUnitFields::readable(block);
    if (serial.number == 0u) {
        serial.number.reset();
    }
    if (serial.text && EdidUnitFields::shownText(*serial.text).empty()) {
        serial.text.reset();
    }
    return serial;
}

bool BackupFile::otherSerial(const EdidUnitFields& a, const EdidUnitFields& b)
{
    return (a.number && b.number && *a.number != *b.number) || (a.text && b.text && *a.text != *b.text);
}
