/*
 * Opens the platform's displays and, if that fails, prints the problem and fails. Otherwise it
 * prints the notes and then one description line for each display in index order.
 */
#include "cli/ListCommand.h"

#include "cli/DisplayChoice.h"
#include "cli/Platform.h"

#include <memory>

ExitCode ListCommand::run(const CommandLine& line, Output& output)
{
    const std::unique_ptr<Displays> displays = Platform::displays();
    std::wstring problem;
    if (!DisplayChoice::open(*displays, problem)) {
        output.error(problem);
        return ExitCode::failure;
    }
    DisplayChoice::showNotes(*displays, line, output);
    for (std::size_t i = 0; i < displays->count(); ++i) {
        output.line(DisplayChoice::describe(*displays, i));
    }
    return ExitCode::success;
}
