#pragma once

#include "data/block/DisplayData.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// The entries of a collection folder for one product ID. In the collection's
// layout, {Analog,Digital}/<vendor name>/<product ID>/<id>, only the
// product's own folders are read; any other tree is read whole, each file
// once. Nothing outside the folder is read or followed: links are followed
// only to files inside it, never to folders, and only regular files are
// opened, so that a pipe or a device cannot block the walk.
class CollectionWalk {
public:
    struct Tally {
        // Files read as an entry.
        std::size_t entries = 0;
        // Files and folders that could not be read, and files that are
        // neither regular files nor links.
        std::size_t unreadable = 0;
        // Links to folders, and links leading out of the folder.
        std::size_t linksLeftOut = 0;
        bool layout = false;
    };

    enum class Result {
        walked,
        folderMissing,
        notAFolder,
        // visit asked to stop.
        stopped,
    };

    // Takes every entry read, with the tally so far; false stops the walk.
    using Visit = std::function<bool(const DisplayData& entry, const Tally& tally)>;

    explicit CollectionWalk(const std::wstring& folder);

    // Hands every entry read to visit, until it asks to stop.
    Result run(const std::string& productId, const Visit& visit);
    const Tally& tally() const;

private:
    // Each false once visit asked to stop.
    bool walkLayout(const std::string& productId);
    bool walkTree(const std::filesystem::path& folder);
    bool readEntry(const std::filesystem::path& path, const std::filesystem::file_status& linkStatus);
    bool inside(const std::filesystem::path& target) const;

    std::wstring folderText;
    std::filesystem::path root;
    Visit visitEntry;
    Tally counts;
};
