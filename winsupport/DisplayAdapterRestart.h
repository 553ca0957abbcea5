#pragma once

#include <windows.h>

// Asks the display adapters' drivers to start again, as Device Manager does
// when a device's setting changes (a property change through the class
// installer), so that the monitor driver reads its device key, and so an
// override, anew. Needs an administrator's rights. setupapi.dll is loaded
// from the system folder when first needed, not with the program.
class DisplayAdapterRestart {
public:
    // ERROR_SUCCESS once every present display adapter took the change;
    // else the system's code of the first that did not, or
    // ERROR_NO_MORE_ITEMS when there is none.
    static DWORD run();
};
