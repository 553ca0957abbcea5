#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace UI {

// An icon shared between copies; the last copy to go destroys it.
class IconHandle {
public:
    IconHandle() = default;
    // Takes ownership of a loaded icon; null gives an empty handle.
    explicit IconHandle(HICON icon);

    HICON get() const;
    explicit operator bool() const;

private:
    std::shared_ptr<std::remove_pointer_t<HICON>> icon;
};

}
