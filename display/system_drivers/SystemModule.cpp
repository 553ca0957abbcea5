/*
 * Loads the first of several DLL names from the system directory, frees it on destruction and
 * reports whether any loaded.
 */
#include "display/system_drivers/SystemModule.h"

SystemModule::SystemModule(std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names) {
        module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // A later name is tried only when every earlier one failed.
        if (module) {
            return;
        }
    }
}

SystemModule::~SystemModule()
{
    if (module) {
        FreeLibrary(module);
    }
}

SystemModule::operator bool() const
{
    return module != nullptr;
}
