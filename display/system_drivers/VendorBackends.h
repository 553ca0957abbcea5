#pragma once

#include "display/DisplayBackends.h"
#include "display/amd/AdlLibraryRef.h"
#include "display/nvidia/NvapiLibraryRef.h"

// The display list's back ends on Windows: AMD's ADL and NVIDIA's NVAPI.
// Constructing one takes a reference on AMD's library and then on NVIDIA's,
// loading each that is not loaded yet; destroying one releases NVIDIA's and
// then AMD's.
class VendorBackends : public DisplayBackends {
public:
    VendorBackends() = default;

    std::unique_ptr<DisplayBackends> clone() const override;
    bool enumerateAmd(std::vector<DisplayPtr>& entries) override;
    bool enumerateNvidia(std::vector<DisplayPtr>& entries) override;

private:
    VendorBackends(const VendorBackends&) = default;

    AdlLibraryRef amd;
    NvapiLibraryRef nvidia;
};
