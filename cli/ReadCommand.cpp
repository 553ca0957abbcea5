#include "cli/ReadCommand.h"

#include "cli/DataFiles.h"
#include "cli/DisplayChoice.h"
#include "data/DisplayData.h"
#include "data/TextFormats.h"
#include "display/DisplayImpl.h"
#include "display/system_drivers/VendorBackends.h"
#include "procedures/BlockTarget.h"
#include "procedures/ReadProcedure.h"

#include <memory>
#include <string>

namespace {

// The hex list's rows are the data view's lines.
void printDump(const DisplayData& data, Output& output)
{
    const std::string text = TextFormats::hexListText(data.bytes);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        output.line(std::wstring(text.begin() + static_cast<std::ptrdiff_t>(start),
                                 text.begin() + static_cast<std::ptrdiff_t>(end)));
        start = end + 2;
    }
}

// The window's warnings after a read, which do not stop the command.
void warn(const ReadProcedure::Result& result, Output& output)
{
    if (!result.sizeWarning.empty()) {
        output.error(result.sizeWarning);
    }
    if (!result.rejection.empty()) {
        output.error(result.rejection);
    }
}

} // namespace

ExitCode ReadCommand::run(const CommandLine& line, Output& output)
{
    DisplayList list(std::make_unique<VendorBackends>());
    Oskal::DisplayImpl* display = DisplayChoice::open(list, line.display, output);
    if (!display) {
        return ExitCode::failure;
    }
    DisplayDataPtr data(std::make_unique<DisplayData>());
    warn(ReadProcedure::run(*display, line.displayId ? BlockTarget::displayId : BlockTarget::edid, data), output);
    if (!line.output) {
        printDump(*data, output);
        return ExitCode::success;
    }
    return DataFiles::save(*data, line, output) ? ExitCode::success : ExitCode::failure;
}
