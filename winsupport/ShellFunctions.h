#pragma once

#include "winsupport/SystemLibrary.h"

#include <shlobj.h>

// The function of shell32.dll that names the user's folders. Only a write
// needs it, for its backup; loading the library with the program costs
// start-up time, so it is loaded from the system folder when first needed
// and kept for the process.
class ShellFunctions {
public:
    // shell32.dll "SHGetKnownFolderPath" (Windows Vista).
    using SHGetKnownFolderPathFunction = decltype(&::SHGetKnownFolderPath);

    // Loads the library on the first call. Raises "Failed to load
    // shell32.dll from the system folder." when it cannot; the next call
    // tries again.
    static const ShellFunctions& get();

    SHGetKnownFolderPathFunction getKnownFolderPath;

private:
    ShellFunctions();

    SystemLibrary library;
};
