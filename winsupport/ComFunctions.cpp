/*
 * Holds ole32.dll and its four entry points in one function-local static, made on the first call
 * to get.
 */
#include "winsupport/ComFunctions.h"

ComFunctions& ComFunctions::get()
{
    // When the constructor raises, the static stays unmade, so the next call tries the load again.
    static ComFunctions functions;
    return functions;
}

ComFunctions::ComFunctions()
    : coInitializeEx(nullptr)
    , coUninitialize(nullptr)
    , coTaskMemFree(nullptr)
    , coCreateInstance(nullptr)
    , library(L"ole32.dll", L"Failed to load ole32.dll from the system folder.")
{
    coInitializeEx = library.entry<CoInitializeExFunction>("CoInitializeEx");
    coUninitialize = library.entry<CoUninitializeFunction>("CoUninitialize");
    coTaskMemFree = library.entry<CoTaskMemFreeFunction>("CoTaskMemFree");
    coCreateInstance = library.entry<CoCreateInstanceFunction>("CoCreateInstance");
}
