#pragma once

#include "display/DisplayPtr.h"

#include <memory>
#include <vector>

// The vendor back ends a display list draws its displays from. The object
// holds one reference on each vendor library for as long as it lives, AMD's
// taken first; the Windows build supplies the real one, tests their own.
class DisplayBackends {
public:
    virtual ~DisplayBackends() = default;
    DisplayBackends& operator=(const DisplayBackends&) = delete;

    // Another holder of the same libraries: one more reference each, no
    // loading.
    virtual std::unique_ptr<DisplayBackends> clone() const = 0;
    // Each appends the displays that answered an EDID read and reports
    // whether its back end could enumerate its adapters.
    virtual bool enumerateAmd(std::vector<DisplayPtr>& entries) = 0;
    virtual bool enumerateNvidia(std::vector<DisplayPtr>& entries) = 0;

protected:
    DisplayBackends() = default;
    DisplayBackends(const DisplayBackends&) = default;
};
