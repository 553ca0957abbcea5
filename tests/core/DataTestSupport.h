#pragma once

#include "data/DisplayData.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Helpers shared by the tests of the display data layer: the hand-made
// blobs of tests/data and a scratch folder for file tests.
namespace DataTestSupport {

using Bytes = std::vector<std::uint8_t>;

inline std::filesystem::path dataDir()
{
    return std::filesystem::path(OSKAL_TEST_DATA_DIR);
}

inline Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path.string();
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline Bytes blob(const std::string& name)
{
    return readBytes(dataDir() / name);
}

inline DisplayData blobData(const std::string& name)
{
    return DisplayData(blob(name));
}

// The bytes with values written over them from offset on.
inline Bytes with(Bytes bytes, std::size_t offset, const Bytes& values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

inline Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << "cannot write " << path.string();
}

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int attempt = 0; attempt < 1000; ++attempt) {
            path = std::filesystem::temp_directory_path()
                / ("oskal-data-test-" + std::to_string(stamp) + "-" + std::to_string(attempt));
            if (std::filesystem::create_directory(path)) {
                return;
            }
        }
        ADD_FAILURE() << "no scratch folder could be created";
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }

    std::filesystem::path file(const std::wstring& name) const
    {
        return path / name;
    }

    std::filesystem::path path;
};

} // namespace DataTestSupport
