/*
 * Runs one command line in-process. It parses the words, answers help and version directly, and
 * otherwise dispatches the named command through a table. Anything thrown becomes an error line
 * and a failure exit code.
 */
#include "cli/CliProgram.h"

#include "cli/CommandLine.h"
#include "cli/ConvertCommand.h"
#include "cli/EditCommand.h"
#include "cli/FindCommand.h"
#include "cli/InfoCommand.h"
#include "cli/RepairCommand.h"
#include "data/block/TextChars.h"

#if defined(_WIN32) || defined(__linux__)
#include "cli/ListCommand.h"
#include "cli/OverrideCommand.h"
#include "cli/ReadCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/WriteCommand.h"
#endif

#include <array>
#include <exception>
#include <string_view>

namespace {

// Pairs a command's name with the function that runs it; every run function shares one signature.
struct CommandEntry {
    std::wstring_view name;
    ExitCode (*run)(const CommandLine& line, Output& output);
};

// The display commands appear in the table only in the builds where CommandLine accepts them.
constexpr std::array commands = {
    CommandEntry{L"info", InfoCommand::run},         CommandEntry{L"repair", RepairCommand::run},
    CommandEntry{L"convert", ConvertCommand::run},   CommandEntry{L"edit", EditCommand::run},
    CommandEntry{L"find", FindCommand::run},
#if defined(_WIN32) || defined(__linux__)
    CommandEntry{L"list", ListCommand::run},         CommandEntry{L"read", ReadCommand::run},
    CommandEntry{L"write", WriteCommand::run},       CommandEntry{L"restore", RestoreCommand::run},
    CommandEntry{L"override", OverrideCommand::run},
#endif
};

} // namespace

ExitCode CliProgram::run(const std::vector<std::wstring>& words, Output& output)
{
    CommandLine line;
    std::wstring problem;
    // A parse problem goes to the error stream, followed by the usage text, and gives the usage
    // exit code.
    if (!CommandLine::parse(words, line, problem)) {
        output.error(L"oskal-cli: " + problem);
        output.error(CommandLine::usage());
        return ExitCode::usage;
    }
    // Help goes to ordinary output rather than the error stream, and succeeds.
    if (line.help) {
        output.line(CommandLine::usage());
        return ExitCode::success;
    }
    if (line.version) {
        output.line(L"oskal-cli " OSKAL_VERSION);
        return ExitCode::success;
    }
    try {
        for (const CommandEntry& command : commands) {
            if (command.name == line.command) {
                return command.run(line, output);
            }
        }
    } catch (const wchar_t* failure) {
        // A thrown wide string is printed as it stands, while a standard exception gets the
        // program's name and its narrow message widened.
        output.error(failure);
    } catch (const std::exception& failure) {
        // Out of memory, or a file system error the library does not expect.
        output.error(L"oskal-cli: " + TextChars::widened(failure.what()));
    }
    return ExitCode::failure;
}
