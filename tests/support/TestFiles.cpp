/*
 * Reads and writes whole files in binary mode, so no newline translation alters the bytes.
 * readBytes builds on readText.
 */
#include "support/TestFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace TestFiles {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    const std::string text = readText(path);
    return {text.begin(), text.end()};
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A stream that failed to open yields an empty range, so a missing file gives an empty string
    // rather than an error.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a short write both end in the exception.
    if (!file.good()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace TestFiles
