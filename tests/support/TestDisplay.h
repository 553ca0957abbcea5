#pragma once

#include "display/DisplayImpl.h"
#include "support/TestMonitor.h"

#include <memory>
#include <string>
#include <vector>

// A display whose DDC channel leads to a TestMonitor. Its bus waits are
// logged on the monitor instead of slept, so a test sees every transfer and
// every wait in order and runs at full speed.
class TestDisplay : public Oskal::DisplayImpl {
public:
    using DisplayImpl::BackEndIdentifiers;

    explicit TestDisplay(std::shared_ptr<TestMonitor> monitor, std::string name = {}, int vendorNumber = amdVendor,
                         BackEndIdentifiers identifiers = {});
    TestDisplay(const TestDisplay&) = default;
    ~TestDisplay() override;

    // Names the display in traces and in ordering results.
    std::string label;
    // When set, receives "clone <label>" and "destroy <label>".
    std::shared_ptr<std::vector<std::string>> lifeTrace;

    TestMonitor& monitor() const;

    DisplayPtr clone() const override;
    int vendor() const override;
    bool i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length) override;
    bool i2cWrite(const std::vector<std::uint8_t>& packet) override;

protected:
    BackEndIdentifiers backEndIdentifiers() const override;
    void waitForBus(std::chrono::milliseconds duration) override;

private:
    std::shared_ptr<TestMonitor> bus;
    int vendorId;
    BackEndIdentifiers ids;
};
