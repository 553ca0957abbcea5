#pragma once

#include "winsupport/SystemLibrary.h"

#include <shellapi.h>
#include <shlobj.h>

// The functions of shell32.dll that name the user's folders and open a
// folder in Explorer. Only a write, for its backup, and Restore need them;
// loading the library with the program costs
// start-up time, so it is loaded from the system folder when first needed
// and kept for the process.
class ShellFunctions {
public:
    // shell32.dll "SHGetKnownFolderPath" (Windows Vista).
    using SHGetKnownFolderPathFunction = decltype(&::SHGetKnownFolderPath);
    // shell32.dll "ShellExecuteW".
    using ShellExecuteWFunction = decltype(&::ShellExecuteW);

    // Loads the library on the first call. Raises "Failed to load
    // shell32.dll from the system folder." when it cannot; the next call
    // tries again.
    static const ShellFunctions& get();

    SHGetKnownFolderPathFunction getKnownFolderPath;
    ShellExecuteWFunction shellExecute;

private:
    ShellFunctions();

    SystemLibrary library;
};
