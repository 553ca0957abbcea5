/*
 * Loads a DLL from the system folder only, throws the given text on failure, and frees it when
 * destroyed.
 */
#include "winsupport/SystemLibrary.h"

SystemLibrary::SystemLibrary(const wchar_t* name, const wchar_t* failureText)
    : failure(failureText)
    , module(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
{
    if (!module) {
        throw failure;
    }
}

SystemLibrary::~SystemLibrary()
{
    FreeLibrary(module);
}
