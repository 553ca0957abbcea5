/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it with everything
 * in it on destruction.
 */
#include "support/ScratchFolder.h"

#include <chrono>
#include <stdexcept>

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    // The steady-clock stamp and the attempt number together make the name; an existing name just
    // moves on to the next attempt.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        folder = std::filesystem::temp_directory_path()
            / (prefix + "-" + std::to_string(stamp) + "-" + std::to_string(attempt));
        // Returns false when the folder already exists; other failures throw filesystem_error.
        if (std::filesystem::create_directory(folder)) {
            return;
        }
    }
    // Reached only after all 1000 names are already taken.
    throw std::runtime_error("no scratch folder could be made for " + prefix);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(folder, ignored);
}

const std::filesystem::path& ScratchFolder::path() const
{
    return folder;
}

std::filesystem::path ScratchFolder::operator/(const std::filesystem::path& name) const
{
    return folder / name;
}
