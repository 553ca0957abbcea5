#include "procedures/CollectionWalk.h"

#include "data/collection/CollectionEntry.h"
#include "data/files/FileAccess.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The collection's top folders, which tell its layout.
constexpr std::array<const char*, 2> layoutFolders = {"Analog", "Digital"};

// A folder itself, not a link to one.
bool isRealFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool hasLayout(const fs::path& root)
{
    return std::any_of(layoutFolders.begin(), layoutFolders.end(),
                       [&](const char* folder) { return isRealFolder(root / folder); });
}

} // namespace

CollectionWalk::CollectionWalk(const std::wstring& folder)
    : folderText(folder)
{
}

CollectionWalk::Result CollectionWalk::run(const std::string& productId, const Visit& visit)
{
    std::error_code error;
    const fs::path given = FileAccess::filePath(folderText);
    if (!fs::exists(given, error)) {
        return Result::folderMissing;
    }
    root = fs::canonical(given, error);
    if (error || !fs::is_directory(root, error)) {
        return Result::notAFolder;
    }
    visitEntry = visit;
    counts.layout = hasLayout(root);
    const bool finished = counts.layout ? walkLayout(productId) : walkTree(root);
    return finished ? Result::walked : Result::stopped;
}

// The vendor names are many; the product's folder is looked for in each
// rather than the whole tree walked.
bool CollectionWalk::walkLayout(const std::string& productId)
{
    for (const char* top : layoutFolders) {
        if (!isRealFolder(root / top)) {
            continue;
        }
        std::error_code error;
        fs::directory_iterator vendors(root / top, error);
        for (; !error && vendors != fs::directory_iterator(); vendors.increment(error)) {
            // The entry's own type comes with the listing, without a call.
            std::error_code statusError;
            if (vendors->is_symlink(statusError) || !vendors->is_directory(statusError)) {
                continue;
            }
            const fs::path product = vendors->path() / productId;
            const fs::file_status status = fs::symlink_status(product, statusError);
            if (fs::is_symlink(status)) {
                ++counts.linksLeftOut;
            } else if (fs::is_directory(status) && !walkTree(product)) {
                return false;
            }
        }
        if (error) {
            ++counts.unreadable;
        }
    }
    return true;
}

const CollectionWalk::Tally& CollectionWalk::tally() const
{
    return counts;
}

// Folder by folder, so that one that cannot be read is counted and the
// rest still walked. Links to folders are not descended into: a folder
// inside is walked through its own path anyway, and one outside must not be.
bool CollectionWalk::walkTree(const fs::path& folder)
{
    std::vector<fs::path> folders = {folder};
    while (!folders.empty()) {
        const fs::path current = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        fs::directory_iterator entry(current, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            const fs::file_status linkStatus = entry->symlink_status(error);
            if (error) {
                break;
            }
            if (fs::is_directory(linkStatus)) {
                folders.push_back(entry->path());
            } else if (!readEntry(entry->path(), linkStatus)) {
                return false;
            }
        }
        if (error) {
            ++counts.unreadable;
        }
    }
    return true;
}

bool CollectionWalk::readEntry(const fs::path& path, const fs::file_status& linkStatus)
{
    std::error_code error;
    fs::path file = path;
    if (fs::is_symlink(linkStatus)) {
        // The file read is the target checked, not the link again.
        file = fs::canonical(path, error);
        if (error || !inside(file) || !fs::is_regular_file(fs::symlink_status(file, error))) {
            ++counts.linksLeftOut;
            return true;
        }
    } else if (!fs::is_regular_file(linkStatus)) {
        ++counts.unreadable;
        return true;
    }
    const std::optional<DisplayData> entry = CollectionEntry::load(FileAccess::wideText(file));
    if (!entry) {
        ++counts.unreadable;
        return true;
    }
    ++counts.entries;
    return visitEntry(*entry, counts);
}

bool CollectionWalk::inside(const fs::path& target) const
{
    return std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first == root.end();
}
