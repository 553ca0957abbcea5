#pragma once

#include <memory>

namespace Oskal {
class DisplayImpl;
}

// Owning pointer to a display. Copies are clones: every holder (the display
// list, the main window's selection) works on a display of its own, whose
// cached blocks change without touching anyone else's.
class DisplayPtr {
public:
    DisplayPtr() = default;
    explicit DisplayPtr(std::unique_ptr<Oskal::DisplayImpl> owned);
    DisplayPtr(const DisplayPtr& other);
    DisplayPtr(DisplayPtr&& other) noexcept;
    DisplayPtr& operator=(const DisplayPtr& other);
    DisplayPtr& operator=(DisplayPtr&& other) noexcept;
    ~DisplayPtr();

    Oskal::DisplayImpl* get() const;
    Oskal::DisplayImpl& operator*() const;
    Oskal::DisplayImpl* operator->() const;
    explicit operator bool() const;

private:
    std::unique_ptr<Oskal::DisplayImpl> display;
};
