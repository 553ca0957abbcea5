#pragma once

#include <windows.h>

// Replaces one function that the test executable imports from a DLL, for the
// lifetime of the object. The toolkit is linked into the test executable, so
// its calls go through the same import slot; this is how the tests count
// releases and make system calls fail that never fail on their own.
class ImportHook {
public:
    // Fails the running test (and does nothing) when the executable does not
    // import the function.
    ImportHook(const char* library, const char* function, void* replacement);
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook();

    // The function as it was before the hook.
    template <class Function>
    Function original() const
    {
        return reinterpret_cast<Function>(saved);
    }

private:
    static void** findSlot(const char* library, const char* function);
    static void write(void** slot, void* value);

    void** slot = nullptr;
    void* saved = nullptr;
};
