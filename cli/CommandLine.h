#pragma once

#include "data/files/FileFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The command and its options, as given after the program's name.
class CommandLine {
public:
    std::wstring command;
    std::vector<std::wstring> files;
    // -o
    std::optional<std::wstring> output;
    // Of the output file: --format's word, else its name's extension.
    std::optional<FileFormat::Kind> outputFormat;
    // --only's names; every repair when not given.
    std::optional<std::vector<std::wstring>> only;
    std::optional<std::wstring> display;
    // edit's changes in the order given: the option and its value, empty
    // for an option that takes none.
    struct Edit {
        std::wstring option;
        std::wstring value;

        bool operator==(const Edit&) const = default;
    };
    std::vector<Edit> edits;
    // find: the collection's folder, the product ID given instead of one
    // read, and the group to write to -o.
    std::optional<std::wstring> in;
    std::optional<std::wstring> productId;
    std::optional<std::size_t> pick;
    bool json = false;
    bool displayId = false;
    bool force = false;
    bool dryRun = false;
    // Linux only: read's whole EDID through the E-DDC segment pointer, and
    // the display commands' notes on how each bus is reached. Windows only:
    // override remove's every override Oskal installed.
    bool all = false;
    bool verbose = false;
    bool help = false;
    // --version, given instead of a command.
    bool version = false;

    // False, with what is wrong in problem, when the words are not a command
    // this build knows with options it takes.
    static bool parse(const std::vector<std::wstring>& words, CommandLine& out, std::wstring& problem);

    static const wchar_t* usage();
};
