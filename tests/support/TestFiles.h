#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A file's bytes, as the tests read and write them.
namespace TestFiles {

// Empty when the file cannot be read, which a comparison then shows.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);
// Replaces the file; raises std::runtime_error when it cannot be written.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace TestFiles
