#pragma once

#include "display/DisplayImpl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The monitors a display command chooses from, as this system finds them:
// through the vendor libraries on Windows, on the kernel's DRM connectors on
// Linux. The order is the system's own.
class Displays {
public:
    virtual ~Displays() = default;
    Displays& operator=(const Displays&) = delete;

    // Looks for the displays; false with the message that ends the command.
    virtual bool open(std::wstring& problem) = 0;
    virtual std::size_t count() const = 0;
    virtual Oskal::DisplayImpl& display(std::size_t index) const = 0;
    // list's columns after the number, separated by tabs.
    virtual std::wstring describe(std::size_t index) const = 0;
    // True when name is the system's own name for the display, which
    // --display takes beside the number and the product ID.
    virtual bool isNamed(std::size_t index, const std::wstring& name) const = 0;
    // Why the display can be neither read nor written; empty when it can.
    virtual std::wstring unreachable(std::size_t index) const = 0;
    // How the displays are reached where that is not the usual way, for
    // --verbose.
    virtual std::vector<std::wstring> notes() const = 0;
    // How the system's own copy of the display's EDID compares with the bytes
    // just read from the monitor, for --verbose; empty where it keeps none.
    virtual std::wstring copyAfterRead(std::size_t index, const std::vector<std::uint8_t>& bytes) const;
    // What the user sees of a new EDID after it was written; empty where the
    // system reads it again at once.
    virtual std::wstring copyAfterWrite(std::size_t index) const;

protected:
    Displays() = default;
    Displays(const Displays&) = default;

    // The product ID and name columns, "-" and "Unknown Display" where the
    // EDID has none.
    static std::wstring identity(const Oskal::DisplayImpl& display);
};
