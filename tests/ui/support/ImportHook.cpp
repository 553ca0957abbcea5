/*
 * Replaces one entry in the executable's import address table for the lifetime of an ImportHook,
 * so calls made through that slot reach a test function. The constructor finds the slot by DLL and
 * function name, saves the old pointer and writes the new one; the destructor writes the saved
 * pointer back.
 */
#include "ImportHook.h"

#include <gtest/gtest.h>

#include <cstring>

ImportHook::ImportHook(const char* library, const char* function, void* replacement)
    : slot(findSlot(library, function))
{
    if (!slot) {
        ADD_FAILURE() << "the test executable does not import " << library << "!" << function;
        return;
    }
    saved = *slot;
    write(slot, replacement);
}

ImportHook::~ImportHook()
{
    if (slot) {
        write(slot, saved);
    }
}

void** ImportHook::findSlot(const char* library, const char* function)
{
    // Only the executable's own module is searched, so calls made from DLLs through their own
    // import tables are not redirected.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor list ends with an entry whose Name is 0; DLL names are compared
    // case-insensitively.
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) {
            continue;
        }
        // The name table lies beside the address table, entry for entry.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            // Functions imported by ordinal carry no name to compare and are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&addresses->u1.Function);
            }
        }
    }
    return nullptr;
}

void ImportHook::write(void** target, void* value)
{
    DWORD previous = 0;
    // The import table is often read-only, so the page is made writable for the one write and its
    // previous protection restored after.
    VirtualProtect(target, sizeof(void*), PAGE_READWRITE, &previous);
    *target = value;
    VirtualProtect(target, sizeof(void*), previous, &previous);
}
