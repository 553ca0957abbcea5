#pragma once

#include "data/block/DisplayData.h"
#include "data/files/FileAccess.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One file of an EDID collection: the collection's own text form, or any
// file the file commands read. The text form comes in two shapes. The older
// entries give edid-decode's hex dump of the EDID below a title line and
// above a line of dashes and the decoded text. The newer ones first give the
// raw bytes below a title of their own, in rows of up to 32 digits without
// spaces, up to a blank line, and the dump after them.
class CollectionEntry {
public:
    // The line above the raw rows of the newer entries.
    static constexpr std::string_view rawTitle = "EDID (hex):";
    // The line above the hex dump.
    static constexpr std::string_view dumpTitle = "edid-decode (hex):";

    // The EDID of the collection's text form: the raw rows where the entry
    // has them, which are what was read from the monitor (the dump below
    // them is only a copy, and is not consulted), or else the dump. Nothing
    // when the file is not in that form, a row is damaged, or the file
    // start is cut short inside the rows.
    static std::optional<std::vector<std::uint8_t>> readText(const FileAccess::FileStart& file);

    // The file's EDID whole, in the collection's form or in any of the three
    // file formats, trimmed to the size it declares but never cut to one
    // address's 256 bytes; nothing when the file cannot be read or holds no
    // byte. An EDID whose declared blocks are not all there comes back
    // shorter than it declares.
    static std::optional<DisplayData> load(const std::wstring& path);
};
