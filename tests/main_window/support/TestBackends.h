#pragma once

#include "display/DisplayBackends.h"
#include "support/TestMonitor.h"

#include <memory>
#include <string>
#include <vector>

// Vendor back ends over test monitors. Each enumeration makes a fresh
// display per monitor and keeps those whose EDID read succeeds, as the real
// back ends do; every clone shares one record of the vendors, so a test can
// tell how many library references are held at any moment.
class TestBackends : public DisplayBackends {
public:
    struct Monitor {
        std::string label;
        std::shared_ptr<TestMonitor> monitor;
    };
    struct Vendors {
        std::vector<Monitor> amd;
        std::vector<Monitor> nvidia;
        // A back end that cannot enumerate finds no display either.
        bool amdEnumerates = true;
        bool nvidiaEnumerates = true;
        // Back-end objects alive: each stands for one reference on each library.
        int holders = 0;
    };

    explicit TestBackends(std::shared_ptr<Vendors> shared);
    TestBackends(const TestBackends&) = delete;
    ~TestBackends() override;

    std::unique_ptr<DisplayBackends> clone() const override;
    bool enumerateAmd(std::vector<DisplayPtr>& entries) override;
    bool enumerateNvidia(std::vector<DisplayPtr>& entries) override;

private:
    static void enumerate(const std::vector<Monitor>& monitors, int vendor, std::vector<DisplayPtr>& entries);

    std::shared_ptr<Vendors> vendors;
};
