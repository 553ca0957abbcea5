#pragma once

#include "winsupport/SystemLibrary.h"

#include <objbase.h>

// The functions of ole32.dll that the file commands and the strings COM
// hands out use. The first window needs none of them, and loading the
// library with the program costs start-up time, so it is loaded from the
// system folder when first needed and kept for the process. Either all of
// them resolve or none is used.
class ComFunctions {
public:
    // ole32.dll "CoInitializeEx".
    using CoInitializeExFunction = decltype(&::CoInitializeEx);
    // ole32.dll "CoUninitialize".
    using CoUninitializeFunction = decltype(&::CoUninitialize);
    // ole32.dll "CoTaskMemFree".
    using CoTaskMemFreeFunction = decltype(&::CoTaskMemFree);
    // ole32.dll "CoCreateInstance".
    using CoCreateInstanceFunction = decltype(&::CoCreateInstance);

    // Loads the library on the first call. Raises "Failed to load ole32.dll
    // from the system folder." when it cannot; the next call tries again.
    static ComFunctions& get();

    // Replaceable, so that tests can watch the calls or make them fail.
    CoInitializeExFunction coInitializeEx;
    CoUninitializeFunction coUninitialize;
    CoTaskMemFreeFunction coTaskMemFree;
    CoCreateInstanceFunction coCreateInstance;

private:
    ComFunctions();

    SystemLibrary library;
};
