#pragma once

#include "cli/Displays.h"
#include "display/DisplayList.h"

// The displays the vendor libraries reach on Windows, in the window's order:
// product ID, then name.
class VendorDisplays : public Displays {
public:
    VendorDisplays();

    bool open(std::wstring& problem) override;
    std::size_t count() const override;
    Oskal::DisplayImpl& display(std::size_t index) const override;
    // Vendor, product ID and name.
    std::wstring describe(std::size_t index) const override;
    // Windows has no name for a display but its product ID.
    bool isNamed(std::size_t index, const std::wstring& name) const override;
    std::wstring unreachable(std::size_t index) const override;
    std::vector<std::wstring> notes() const override;

private:
    DisplayList list;
};
