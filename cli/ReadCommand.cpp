/*
 * Reads the chosen display's EDID, or its DisplayID with --displayId, through ReadProcedure and
 * writes the procedure's warnings to standard error. It then prints the bytes as a hex dump or
 * saves them through DataFiles. On Linux, --all goes to ReadAllCommand instead, which reuses
 * printDump and showKernelCopy.
 */
#include "cli/ReadCommand.h"

#include "cli/ChosenDisplay.h"
#include "cli/DataFiles.h"
#include "data/block/DisplayData.h"
#include "data/files/TextFormats.h"
#include "display/DisplayImpl.h"
#include "procedures/BlockTarget.h"
#include "procedures/ReadProcedure.h"

#ifdef __linux__
#include "cli/ReadAllCommand.h"
#endif

#include <memory>
#include <string>

namespace {

// The window's warnings after a read, which do not stop the command.
void warn(const ReadProcedure::Result& read, Output& output)
{
    // Each warning is written only when it is not empty, and neither one changes the exit code.
    if (!read.sizeWarning.empty()) {
        output.error(read.sizeWarning);
    }
    if (!read.rejection.empty()) {
        output.error(read.rejection);
    }
}

} // namespace

void ReadCommand::showKernelCopy(const Displays& displays, std::size_t index, const std::vector<std::uint8_t>& bytes,
                                 const CommandLine& line, Output& output)
{
    if (!line.verbose) {
        return;
    }
    const std::wstring note = displays.copyAfterRead(index, bytes);
    if (!note.empty()) {
        output.error(note);
    }
}

// The hex list's rows are the data view's lines.
void ReadCommand::printDump(const std::vector<std::uint8_t>& bytes, Output& output)
{
    const std::string text = TextFormats::hexListText(bytes);
    // Splits the hex list at each CRLF and writes each row as its own line without the CRLF; start
    // moves two characters past each break.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        // Each char widens to one wchar_t, so the hex text keeps its characters.
        output.line(std::wstring(text.begin() + static_cast<std::ptrdiff_t>(start),
                                 text.begin() + static_cast<std::ptrdiff_t>(end)));
        start = end + 2;
    }
}

ExitCode ReadCommand::run(const CommandLine& line, Output& output)
{
#ifdef __linux__
    if (line.all) {
        return ReadAllCommand::run(line, output);
    }
#endif
    ChosenDisplay chosen;
    if (!chosen.find(line, output)) {
        return ExitCode::failure;
    }
    DisplayDataPtr data(std::make_unique<DisplayData>());
    // The warnings are written whatever they say, and the command still goes on to show or save
    // the data.
    warn(ReadProcedure::run(chosen.display(), line.displayId ? BlockTarget::displayId : BlockTarget::edid, data),
         output);
    // Only an EDID read is compared with the system's copy of the EDID.
    if (!line.displayId) {
        showKernelCopy(chosen.displays(), chosen.index(), data->bytes, line, output);
    }
    if (!line.output) {
        printDump(data->bytes, output);
        return ExitCode::success;
    }
    return DataFiles::save(*data, line, output) ? ExitCode::success : ExitCode::failure;
}
