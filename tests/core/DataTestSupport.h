#pragma once

#include "data/block/DisplayData.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Helpers shared by the tests of the display data layer: the hand-made
// blobs of tests/data and a scratch folder for file tests.
namespace DataTestSupport {

using Bytes = std::vector<std::uint8_t>;
using ::ScratchFolder;
using TestFiles::readBytes;
using TestFiles::writeBytes;

inline std::filesystem::path dataDir()
{
    return std::filesystem::path(OSKAL_TEST_DATA_DIR);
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

} // namespace DataTestSupport
