#pragma once

#include <windows.h>

#include <initializer_list>

// A vendor library loaded from the system directory and unloaded with its
// holder. Only the system directory is searched: a DLL of the same name in
// the program's folder or the working folder is never picked up.
class SystemModule {
public:
    // Loads the first of the names that loads; empty when none does.
    explicit SystemModule(std::initializer_list<const wchar_t*> names);
    ~SystemModule();
    SystemModule(const SystemModule&) = delete;
    SystemModule& operator=(const SystemModule&) = delete;

    explicit operator bool() const;

    // Sets entry to the named export; false when the module has none.
    template <class Function>
    bool resolve(Function& entry, const char* name) const
    {
        // GetProcAddress's own type fits no entry point; the detour through
        // the generic function pointer type keeps the cast warning-free.
        entry = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
        return entry != nullptr;
    }

private:
    HMODULE module = nullptr;
};
