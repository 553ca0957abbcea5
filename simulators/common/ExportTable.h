#pragma once

#include <windows.h>

#include <string_view>

// The export directory of a loaded module, as GetProcAddress searches it.
// A real vendor library of an older release lacks entry points that newer
// ones have; the simulator shows that by hiding an export of its own.
class ExportTable {
public:
    explicit ExportTable(HMODULE module);

    // After this, GetProcAddress no longer finds the name; false when the
    // module does not export it.
    bool hide(std::string_view name) const;

private:
    BYTE* base;
};
