#pragma once

#include "cli/CommandLine.h"
#include "cli/Output.h"
#include "data/block/DisplayData.h"

#include <string>

// The command line's input and output files, with failures told on
// standard error in the window's words behind the file's name.
class DataFiles {
public:
    // Loads data as the window's Load file does; false when it cannot.
    static bool load(const std::wstring& path, DisplayData& data, Output& output);
    // Loads every byte of the file, untrimmed and beyond 256 bytes, as the
    // file commands take it; says so on standard error when the file holds
    // more than DisplayData::maxFileSize bytes and only those were taken.
    static bool loadWhole(const std::wstring& path, DisplayData& data, Output& output);
    // Saves data to -o in the format the command line chose.
    static bool save(const DisplayData& data, const CommandLine& line, Output& output);
};
