#include "cli/ListCommand.h"

#include "cli/DisplayChoice.h"
#include "display/vendor/VendorBackends.h"

#include <memory>

ExitCode ListCommand::run(const CommandLine&, Output& output)
{
    DisplayList list(std::make_unique<VendorBackends>());
    std::wstring problem;
    if (!DisplayChoice::open(list, problem)) {
        output.error(problem);
        return ExitCode::failure;
    }
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        output.line(DisplayChoice::describe(list, i));
    }
    return ExitCode::success;
}
