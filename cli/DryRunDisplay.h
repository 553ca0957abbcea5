#pragma once

#include "display/DisplayImpl.h"

#include <chrono>
#include <cstdint>
#include <vector>

// Stands in for a monitor during a dry run: it takes every packet the write
// procedure would send, keeps it, and sends nothing anywhere, so that what
// is shown is exactly what a real write would start with.
class DryRunDisplay : public Oskal::DisplayImpl {
public:
    explicit DryRunDisplay(int vendorOfDisplay);

    DisplayPtr clone() const override;
    int vendor() const override;
    bool i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length) override;
    bool i2cWrite(const std::vector<std::uint8_t>& packet) override;

    std::vector<std::vector<std::uint8_t>> packets;

protected:
    BackEndIdentifiers backEndIdentifiers() const override;
    void waitForBus(std::chrono::milliseconds duration) override;

private:
    DryRunDisplay(const DryRunDisplay&) = default;

    int vendorId;
};
