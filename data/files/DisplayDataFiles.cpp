/*
 * Saves DisplayData bytes through FileAccess::replaceFile as raw bytes, a dump text or a hex list.
 * Files are loaded back in whatever format FileFormat::recognise finds at their start. loadFile
 * reads within blockReach and then applies the size limits. loadWholeFile reads within
 * wholeFileReach, records fullSize and cuts the bytes to maxFileSize.
 */
#include "data/block/DisplayData.h"

#include "data/files/FileAccess.h"
#include "data/files/FileFormat.h"
#include "data/files/TextFormats.h"

#include <optional>
#include <vector>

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

namespace {

std::optional<std::vector<std::uint8_t>> loadWithin(const std::wstring& path, const TextFormats::Reach& reach)
{
    // Only the start of the file up to textScan is read; when reading fails, the loaders return
    // false and leave bytes unchanged.
    const auto start = FileAccess::readStart(path, reach.textScan);
    if (!start) {
        return std::nullopt;
    }
    return FileFormat::recognise(*start, reach.bytes).bytes;
}

} // namespace

bool DisplayData::loadFile(const std::wstring& path)
{
    auto loaded = loadWithin(path, TextFormats::blockReach);
    if (!loaded) {
        return false;
    }
    bytes = std::move(*loaded);
    applySizeLimits();
    return true;
}

bool DisplayData::loadWholeFile(const std::wstring& path)
{
    auto loaded = loadWithin(path, TextFormats::wholeFileReach);
    if (!loaded) {
        return false;
    }
    bytes = std::move(*loaded);
    // fullSize is recorded before any cut, so it keeps the length that was read.
    fullSize = size();
    if (size() > maxFileSize) {
        bytes.resize(maxFileSize);
    }
    return true;
}
