#include "simulators/common/ExportTable.h"

#include <cstring>

ExportTable::ExportTable(HMODULE module)
    : base(reinterpret_cast<BYTE*>(module))
{
}

bool ExportTable::hide(std::string_view name) const
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        auto* exported = reinterpret_cast<char*>(base + names[i]);
        if (std::strlen(exported) != name.size() || name.compare(exported) != 0) {
            continue;
        }
        // Raising the last character keeps the sorted order that the
        // loader's binary search needs: no other export of these libraries
        // lies between the old name and the new one.
        char* last = exported + name.size() - 1;
        DWORD previous = 0;
        if (!VirtualProtect(last, 1, PAGE_READWRITE, &previous)) {
            return false;
        }
        ++*last;
        return VirtualProtect(last, 1, previous, &previous) != 0;
    }
    return false;
}
