#pragma once

#include <windows.h>

namespace UI {

// Looks up an entry point of a system DLL that every process of this program
// has loaded already (ntdll always; user32 and uxtheme because the toolkit
// imports from them), so no module is searched for on disk, none can be
// planted beside the program, and nothing needs to be freed.
// name is an export name or an ordinal made with MAKEINTRESOURCEA.
template <class Function>
Function systemEntryPoint(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module) {
        return nullptr;
    }
    // GetProcAddress hands out one generic type; going through void(*)() is
    // the cast GCC accepts between unrelated function pointer types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}
