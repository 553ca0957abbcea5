#include "cli/ReadCommand.h"

#include "cli/DataFileFormat.h"
#include "cli/DisplayChoice.h"
#include "cli/Platform.h"
#include "data/DisplayData.h"
#include "data/TextFormats.h"
#include "display/DisplayImpl.h"

#ifdef __linux__
#include "cli/ReadAllCommand.h"
#endif

#include <memory>
#include <string>

namespace {

// The window's warnings after a read, which do not stop the command.
void warn(const DisplayData& data, bool displayId, Output& output)
{
    if (data.size() < data.expectedSize()) {
        const std::wstring size = std::to_wstring(data.size());
        output.error(L"Data contains more than " + size + L" bytes.\nOnly the first " + size + L" bytes were read.");
    }
    if (displayId && !data.isDisplayId()) {
        output.error(L"Data is not a valid DisplayID.");
    } else if (!displayId && !data.isEdid() && !data.isDisplayId()) {
        output.error(L"Data is not a valid EDID or DisplayID.");
    }
}

} // namespace

// The hex list's rows are the data view's lines.
void ReadCommand::printDump(const std::vector<std::uint8_t>& bytes, Output& output)
{
    const std::string text = TextFormats::hexListText(bytes);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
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
    const std::unique_ptr<Displays> displays = Platform::displays();
    const std::optional<std::size_t> index = DisplayChoice::find(*displays, line, output);
    if (!index) {
        return ExitCode::failure;
    }
    Oskal::DisplayImpl& display = displays->display(*index);
    DisplayDataPtr& cache = line.displayId ? display.displayId : display.edid;
    if (!display.readBlock(line.displayId ? Oskal::DisplayImpl::displayIdAddress : Oskal::DisplayImpl::edidAddress,
                           cache)) {
        output.error(L"Failed to communicate with display.");
        return ExitCode::failure;
    }
    warn(*cache, line.displayId, output);
    if (!line.output) {
        printDump(cache->bytes, output);
        return ExitCode::success;
    }
    if (!DataFileFormat::save(*cache, *line.outputFormat, *line.output)) {
        output.error(*line.output + L": Failed to save file.");
        return ExitCode::failure;
    }
    return ExitCode::success;
}
