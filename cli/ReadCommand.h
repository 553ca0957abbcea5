#pragma once

#include "cli/CommandLine.h"
#include "cli/Displays.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// oskal-cli read: a monitor's EDID or DisplayID, to a file or as the data
// view's hex dump on standard output.
class ReadCommand {
public:
    static ExitCode run(const CommandLine& line, Output& output);
    // The data view's hex dump, 16 bytes to a line.
    static void printDump(const std::vector<std::uint8_t>& bytes, Output& output);
    // With --verbose, how the system's copy of the EDID compares with the
    // bytes read.
    static void showKernelCopy(const Displays& displays, std::size_t index, const std::vector<std::uint8_t>& bytes,
                               const CommandLine& line, Output& output);
};
