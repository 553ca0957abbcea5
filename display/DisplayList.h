#pragma once

#include "display/DisplayBackends.h"
#include "display/DisplayPtr.h"

#include <memory>
#include <vector>

// Every display that answered an EDID read, from both vendor back ends,
// ordered by product ID and then name. The list keeps the vendor libraries
// loaded from construction to destruction, whether or not it holds displays.
class DisplayList {
public:
    explicit DisplayList(std::unique_ptr<DisplayBackends> vendorBackends);
    // Takes one more reference on each library and clones every display, in
    // the same order.
    DisplayList(const DisplayList& other);
    DisplayList& operator=(const DisplayList&) = delete;

    // Rebuilds entries from both back ends; true when at least one of them
    // could enumerate its adapters, even if no display answered.
    bool refresh();

    // True when a goes before b.
    static bool displayOrder(const DisplayPtr& a, const DisplayPtr& b);

private:
    // Declared before entries: the displays are destroyed first, then the
    // library references.
    std::unique_ptr<DisplayBackends> backends;

public:
    // Never null.
    std::vector<DisplayPtr> entries;
};
