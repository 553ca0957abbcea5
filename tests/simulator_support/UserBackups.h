#pragma once

#include <filesystem>
#include <set>

// Where the program saves a monitor's block before a write: the test runs
// as the same user in the same prefix, so the folder is the program's.
std::filesystem::path userBackupFolder();
// The files in a folder now; none when it cannot be read.
std::set<std::filesystem::path> filesIn(const std::filesystem::path& folder);
