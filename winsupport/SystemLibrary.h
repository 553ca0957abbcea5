#pragma once

#include <windows.h>

// A DLL of the system loaded from the system folder only, so that a DLL of
// the same name in the program's folder or the working folder is never
// picked up, and freed with its holder. For libraries the program needs
// only for some commands: they load when first needed instead of with the
// program.
class SystemLibrary {
public:
    // Raises failure when the system folder holds no loadable name.
    SystemLibrary(const wchar_t* name, const wchar_t* failure);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;
    ~SystemLibrary();

    // The named export; raises the holder's failure when the library has
    // none, so that an incomplete library is as unusable as a missing one.
    template <class Function>
    Function entry(const char* name) const
    {
        // GetProcAddress's own type fits no entry point; the detour through
        // the generic function pointer type keeps the cast warning-free.
        const auto found = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
        if (!found) {
            throw failure;
        }
        return found;
    }

private:
    const wchar_t* failure;
    HMODULE module;
};
