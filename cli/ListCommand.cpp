#include "cli/ListCommand.h"

#include "cli/DisplayChoice.h"
#include "display/system_drivers/VendorBackends.h"
#include "procedures/DisplaySearch.h"

#include <memory>

ExitCode ListCommand::run(const CommandLine&, Output& output)
{
    DisplayList list(std::make_unique<VendorBackends>());
    DisplaySearch::run(list);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        output.line(DisplayChoice::describe(list, i));
    }
    return ExitCode::success;
}
