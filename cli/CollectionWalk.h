#pragma once

#include "cli/Output.h"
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

    using Visit = std::function<void(const DisplayData& entry)>;

    CollectionWalk(const std::wstring& folder, Output& output);

    // Hands every entry read to visit. False with what is wrong when the
    // folder does not exist or is not a folder.
    bool run(const std::string& productId, const Visit& visit, std::wstring& problem);
    const Tally& tally() const;

private:
    void walkLayout(const std::string& productId);
    void walkTree(const std::filesystem::path& folder);
    void readEntry(const std::filesystem::path& path, const std::filesystem::file_status& linkStatus);
    bool inside(const std::filesystem::path& target) const;
    void showProgress();

    std::wstring folderText;
    std::filesystem::path root;
    Output& output;
    Visit visitEntry;
    Tally counts;
};
