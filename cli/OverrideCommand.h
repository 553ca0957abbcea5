#pragma once

#include "cli/CommandLine.h"
#include "cli/Displays.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "data/block/DisplayData.h"
#include "procedures/OverrideProcedure.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// oskal-cli override: an EDID that the operating system puts in front of
// the monitor's own, for a monitor whose EEPROM cannot be written (or to try
// an EDID before writing it). Through the registry on Windows, through the
// kernel's firmware loader and debugfs on Linux; what the two share is here.
class OverrideCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);

    // One of the platform's override actions: its word on the command line
    // and what it does.
    struct Action {
        std::wstring_view name;
        ExitCode (*run)(const CommandLine& line, Output& output);
    };
    // Runs the action the command line's first word names.
    static ExitCode perform(std::span<const Action> actions, const CommandLine& line, Output& output);

    // The display --display names. An override needs no DDC channel, so a
    // display that cannot be read or written may be chosen too.
    static std::optional<std::size_t> choose(Displays& displays, const CommandLine& line, Output& output);
    // The override file of the command line, every byte of it, checked
    // against the EDID that says which monitor this is (OverrideProcedure's
    // checks); false after saying why.
    static bool loadChecked(const CommandLine& line, const DisplayData& displayEdid, DisplayData& data, Output& output);
    // The override file of the command line, every byte of it; false after saying why.
    static bool load(const CommandLine& line, DisplayData& data, Output& output);
    // Says why check refuses the file, with how to write it anyway where
    // --force would; true when it does not refuse.
    static bool accepts(const OverrideProcedure::Check& check, const CommandLine& line, Output& output);
    // What info says of data, under a title line.
    static void summarise(const std::wstring& title, const DisplayData& data, Output& output);
    // The same EDID: equal over the blocks that expected declares.
    static bool sameEdid(const DisplayData& found, const DisplayData& expected);
};
