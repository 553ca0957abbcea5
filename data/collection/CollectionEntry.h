#pragma once

#include "data/block/DisplayData.h"
#include "data/files/FileAccess.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One file of an EDID collection: the collection's own text form, a hex dump
// of the EDID below a title line and above a line of dashes and the decoded
// text, or any file the file commands read.
class CollectionEntry {
public:
    // The line above the hex dump in the collection's text form.
    static constexpr std::string_view dumpTitle = "edid-decode (hex):";

    // The hex dump of the collection's text form: rows of hexadecimal pairs
    // below the title line, up to a line of dashes or the end of the file.
    // Nothing when the file is not in that form or a row is damaged.
    static std::optional<std::vector<std::uint8_t>> readHexDump(const FileAccess::FileStart& file);

    // The file's block in the collection's form or in any of the three file
    // formats, trimmed as a loaded file is; nothing when the file cannot be
    // read or holds no byte.
    static std::optional<DisplayData> load(const std::wstring& path);
};
