#include "ui/IconHandle.h"

namespace UI {

IconHandle::IconHandle(HICON loaded)
{
    // A null icon leaves the pointer empty, so DestroyIcon is never called on null.
    if (loaded) {
        icon.reset(loaded, DestroyIcon);
    }
}

HICON IconHandle::get() const
{
    return icon.get();
}

IconHandle::operator bool() const
{
    return icon != nullptr;
}

}
