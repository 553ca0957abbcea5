/*
 * Writes a block in one of three file forms through FileAccess::replaceFile. Loads a block by
 * reading only the start of the file, letting FileFormat::recognise pick the form, and trimming
 * the result. Loading fails only when the start cannot be read.
 */
#include "data/DisplayData.h"

#include "data/FileAccess.h"
#include "data/FileFormat.h"
#include "data/TextFormats.h"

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

bool DisplayData::loadFile(const std::wstring& path)
{
    const auto start = FileAccess::readStart(path, TextFormats::textScanLimit);
    if (!start) {
        return false;
    }
    bytes = FileFormat::recognise(*start).bytes;
    applySizeLimits();
    return true;
}
