/*
 * Builds one process-wide table of two shell32 entry points on the first get; a missing library or
 * export throws from the constructor, so get throws too.
 */
#include "winsupport/ShellFunctions.h"

const ShellFunctions& ShellFunctions::get()
{
    static const ShellFunctions functions;
    return functions;
}

ShellFunctions::ShellFunctions()
    : getKnownFolderPath(nullptr)
    , shellExecute(nullptr)
    , library(L"shell32.dll", L"Failed to load shell32.dll from the system folder.")
{
    getKnownFolderPath = library.entry<SHGetKnownFolderPathFunction>("SHGetKnownFolderPath");
    shellExecute = library.entry<ShellExecuteWFunction>("ShellExecuteW");
}
