/*
 * Reads a Linux display's whole EDID through FullEdid, which reports how far it got, and turns
 * each outcome into messages and an exit code. A read that stopped at 256 bytes still goes on: its
 * reason becomes a warning, and the bytes are shown or saved like a whole read.
 */
#include "cli/ReadAllCommand.h"

#include "cli/DisplayChoice.h"
#include "cli/LinuxDisplays.h"
#include "cli/ReadCommand.h"
#include "data/files/FileAccess.h"
#include "display/linux/FullEdid.h"
#include "procedures/ReadProcedure.h"

#include <optional>
#include <string>

namespace {

// Why only the first 256 bytes came; nothing when the EDID came whole.
const wchar_t* shortfall(FullEdid::Outcome outcome)
{
    // Only the two refusals that still leave the first 256 bytes map to a reason; every other
    // outcome gives nullptr.
    switch (outcome) {
    case FullEdid::Outcome::segmentRefused:
        return L"The display refuses the E-DDC segment pointer: only the first 256 bytes were read.";
    case FullEdid::Outcome::combinedRefused:
        return L"The driver takes no combined I2C transfers, which the E-DDC segment pointer needs: only the first "
               L"256 bytes were read.";
    default:
        return nullptr;
    }
}

} // namespace

ExitCode ReadAllCommand::run(const CommandLine& line, Output& output)
{
    LinuxDisplays displays;
    const std::optional<std::size_t> index = DisplayChoice::find(displays, line, output);
    if (!index) {
        return ExitCode::failure;
    }
    const FullEdid::Result edid = FullEdid::read(displays.linuxDisplay(*index));
    // A segment pointer left set is reported but does not stop the command.
    if (!edid.segmentReset) {
        output.error(L"The display's segment pointer could not be set back to 0.");
    }
    // These two outcomes end the command before any bytes are shown or saved.
    if (edid.outcome == FullEdid::Outcome::readAfterSegmentFailed) {
        output.error(L"The display took the E-DDC segment pointer, but the read after it failed.");
        return ExitCode::failure;
    }
    if (edid.outcome == FullEdid::Outcome::failed) {
        output.error(ReadProcedure::failedToCommunicate);
        return ExitCode::failure;
    }
    if (const wchar_t* reason = shortfall(edid.outcome)) {
        output.error(reason);
    }
    // The kernel's copy is compared only under --verbose.
    ReadCommand::showKernelCopy(displays, *index, edid.bytes, line, output);
    if (!line.output) {
        ReadCommand::printDump(edid.bytes, output);
        return ExitCode::success;
    }
    // The raw bytes are copied one for one into a std::string and replace any file already at the
    // path.
    if (!FileAccess::replaceFile(*line.output, std::string(edid.bytes.begin(), edid.bytes.end()))) {
        output.error(*line.output + L": Failed to save file.");
        return ExitCode::failure;
    }
    return ExitCode::success;
}
