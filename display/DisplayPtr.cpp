/*
 * Copies of the owned display are made through its virtual clone(), so each DisplayPtr holds its
 * own object of the right subtype; moves just hand over the unique_ptr, and the accessors forward
 * to it.
 */
#include "display/DisplayPtr.h"

#include "display/DisplayImpl.h"

#include <utility>

DisplayPtr::DisplayPtr(std::unique_ptr<Oskal::DisplayImpl> owned)
    : display(std::move(owned))
{
}

DisplayPtr::DisplayPtr(const DisplayPtr& other)
{
    // A null source leaves this pointer null; otherwise the clone returned by value is
    // move-assigned in.
    if (other.display) {
        *this = other.display->clone();
    }
}

DisplayPtr::DisplayPtr(DisplayPtr&& other) noexcept = default;

DisplayPtr& DisplayPtr::operator=(const DisplayPtr& other)
{
    // Clone before letting go of the old display, so that assigning a
    // pointer to itself keeps its display.
    DisplayPtr copy(other);
    display = std::move(copy.display);
    return *this;
}

DisplayPtr& DisplayPtr::operator=(DisplayPtr&& other) noexcept = default;

DisplayPtr::~DisplayPtr() = default;

Oskal::DisplayImpl* DisplayPtr::get() const
{
    return display.get();
}

Oskal::DisplayImpl& DisplayPtr::operator*() const
{
    // No null check: the caller must know a display is held.
    return *display;
}

Oskal::DisplayImpl* DisplayPtr::operator->() const
{
    return display.get();
}

DisplayPtr::operator bool() const
{
    return static_cast<bool>(display);
}
