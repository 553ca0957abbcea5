#pragma once

#include <filesystem>
#include <string>

// A fresh folder of the test's own under the system's temporary folder,
// removed with all it holds when the holder goes; two holders never share
// one, even in processes running side by side.
class ScratchFolder {
public:
    // The folder's name starts with prefix. Raises std::runtime_error when
    // no folder can be made.
    explicit ScratchFolder(const std::string& prefix = "oskal-test");
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& path() const;
    std::filesystem::path operator/(const std::filesystem::path& name) const;

private:
    std::filesystem::path folder;
};
