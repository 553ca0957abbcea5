/*
 * Wraps a native accelerator table, which a unique_ptr destroys, and turns matching keystrokes
 * into the window's commands.
 */
#include "ui/AcceleratorTable.h"

namespace UI {

AcceleratorTable::AcceleratorTable(std::vector<ACCEL> keys)
    : table(CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size())))
{
    if (!table) {
        throw L"CreateAcceleratorTableW failed.";
    }
}

bool AcceleratorTable::translate(HWND window, MSG& message) const
{
    // A default-constructed table holds no handle and translates nothing.
    return table && TranslateAcceleratorW(window, table.get(), &message) != 0;
}

void AcceleratorTable::Destroy::operator()(HACCEL held) const
{
    DestroyAcceleratorTable(held);
}

}
