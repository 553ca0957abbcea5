#pragma once

#include "SimulatedAdapter.h"

#include "simulators/common/Scenario.h"

#include <umockdev.h>

#include <memory>
#include <string>
#include <vector>

// A simulated Linux kernel for the real oskal-cli: umockdev's test bed,
// whose sysfs holds the scenario's DRM cards, connectors and I2C adapters,
// and whose /dev/i2c-N are answered by simulated adapters in this process.
// Programs see it through umockdev's preload library. Test equipment only.
class KernelTestBed {
public:
    // Raises std::runtime_error when umockdev refuses the bed.
    explicit KernelTestBed(const Scenario::Kernel& kernel);
    ~KernelTestBed();
    KernelTestBed(const KernelTestBed&) = delete;
    KernelTestBed& operator=(const KernelTestBed&) = delete;

    // The folder that UMOCKDEV_DIR names.
    std::string root() const;
    // Some adapter opens only for root: programs then run as an ordinary
    // user, for whom the other adapters are open.
    bool needsOrdinaryUser() const;
    // Raises std::out_of_range for an adapter without a /dev/i2c-N.
    const SimulatedAdapter& adapter(int number) const;

private:
    void addDrivers(const Scenario::Kernel& kernel) const;
    void attachAdapters(const Scenario::Kernel& kernel);
    void setNodePermissions(const Scenario::Kernel& kernel) const;

    UMockdevTestbed* bed;
    std::vector<std::unique_ptr<SimulatedAdapter>> adapters;
    bool ordinaryUser = false;
};
