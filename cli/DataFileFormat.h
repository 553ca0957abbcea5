#pragma once

#include "cli/Output.h"
#include "data/DisplayData.h"

#include <optional>
#include <string>

// The three file formats by the names the command line uses for them: bin
// (raw bytes), dat (the titled dump) and txt (the hex list).
class DataFileFormat {
public:
    enum class Kind { raw, dump, hexList };

    // --format's word.
    static std::optional<Kind> fromName(const std::wstring& name);
    // The format a file name's extension stands for, in any case.
    static std::optional<Kind> fromExtension(const std::wstring& path);
    // The chosen format: --format's word, else the output's extension;
    // false with problem set when neither names one.
    static bool choose(const std::optional<std::wstring>& name, const std::wstring& path, Kind& kind,
                       std::wstring& problem);
    // What loadFile() takes the file for; false when it cannot be read.
    static bool detect(const std::wstring& path, Kind& kind);
    // Loads data as the window's Load file does; false when it cannot,
    // after telling standard error why in the window's words.
    static bool load(const std::wstring& path, DisplayData& data, Output& output);
    static bool save(const DisplayData& data, Kind kind, const std::wstring& path);
    // "raw", "dump", "hex list".
    static const wchar_t* description(Kind kind);
};
