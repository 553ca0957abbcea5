#include "data/DisplayData.h"

#include "data/FileAccess.h"
#include "data/TextFormats.h"

#include <algorithm>

namespace {

// The bytes themselves; takes any file.
std::vector<std::uint8_t> rawBytes(const FileAccess::FileStart& file)
{
    const std::size_t count = std::min(TextFormats::readLimit, file.bytes.size());
    return std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

bool DisplayData::saveRaw(const std::wstring& path) const
{
    return FileAccess::replaceFile(path, std::string(bytes.begin(), bytes.end()));
}

bool DisplayData::saveDump(const std::wstring& path) const
{
    return FileAccess::replaceFile(path, TextFormats::dumpText(*this));
}

bool DisplayData::saveHexList(const std::wstring& path) const
{
    return FileAccess::replaceFile(path, TextFormats::hexListText(bytes));
}

// A file that reads as a text form is taken as that; any other is raw bytes.
bool DisplayData::loadFile(const std::wstring& path)
{
    const auto start = FileAccess::readStart(path, TextFormats::textScanLimit);
    if (!start) {
        return false;
    }
    auto read = TextFormats::readHexList(*start);
    if (!read) {
        read = TextFormats::readDump(*start);
    }
    bytes = read ? std::move(*read) : rawBytes(*start);
    applySizeLimits();
    return true;
}
