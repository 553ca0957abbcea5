#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace UI {

// A window's keyboard shortcuts: keys that become commands of the window
// (WM_COMMAND with the key's identifier and no control) wherever its focus
// is, before its controls or the dialog navigation see them. Owns the
// native table; empty, it turns no key into a command.
class AcceleratorTable {
public:
    AcceleratorTable() = default;
    // Raises "CreateAcceleratorTableW failed.".
    explicit AcceleratorTable(std::vector<ACCEL> keys);

    // Whether message is one of the keys; if so, window has been sent its
    // command already.
    bool translate(HWND window, MSG& message) const;

private:
    struct Destroy {
        void operator()(HACCEL table) const;
    };
    std::unique_ptr<std::remove_pointer_t<HACCEL>, Destroy> table;
};

}
