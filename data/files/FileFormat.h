#pragma once

#include "data/block/DisplayData.h"
#include "data/files/FileAccess.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The three file formats of a block, in one table that the save dialog, the
// command line and the loader all read: raw bytes, the titled dump and the
// list of hexadecimal bytes.
class FileFormat {
public:
    enum class Kind { raw, dump, hexList };

    // Collects at most limit bytes.
    using Reader = std::optional<std::vector<std::uint8_t>> (*)(const FileAccess::FileStart& file, std::size_t limit);

    Kind kind;
    // The command line's word for it: bin, dat, txt.
    std::wstring_view name;
    // ".bin"; a name ending in it, in any case, stands for the format.
    std::wstring_view extension;
    // The save dialog's type: "BIN Files" for "*.bin".
    const wchar_t* dialogType;
    const wchar_t* dialogPattern;
    // How info names the format a file was read as.
    const wchar_t* description;
    bool (DisplayData::*save)(const std::wstring& path) const;
    Reader reader;
    // Loading tries the formats from the lowest rank up: the text forms first,
    // since raw bytes take any file.
    int detectionRank;

    // In the save dialog's order, which its 1-based type index counts.
    static const std::array<FileFormat, 3>& all();
    static const FileFormat& of(Kind kind);
    static std::optional<Kind> fromName(std::wstring_view name);
    static std::optional<Kind> fromExtension(const std::wstring& path);

    // What a file's start reads as, at most limit bytes, trying the formats
    // in detection order; raw bytes take what no text form does.
    struct Contents {
        Kind kind;
        std::vector<std::uint8_t> bytes;
    };
    static Contents recognise(const FileAccess::FileStart& file, std::size_t limit);
    // The format loadWholeFile() takes the file for; false when it cannot be read.
    static bool detect(const std::wstring& path, Kind& kind);
};
