#pragma once

#include "simulators/common/Scenario.h"

#include <umockdev.h>

#include <mutex>
#include <string>
#include <vector>

// The kernel's side of one /dev/i2c-N in the test bed: answers I2C_RDWR,
// I2C_SLAVE, read() and write() from the scenario's devices on that bus, as
// i2c-dev and an adapter driver would, and logs every call.
class SimulatedAdapter {
public:
    explicit SimulatedAdapter(Scenario::I2cAdapter adapter);
    ~SimulatedAdapter();
    SimulatedAdapter(const SimulatedAdapter&) = delete;
    SimulatedAdapter& operator=(const SimulatedAdapter&) = delete;

    // Takes over /dev/i2c-N's calls in the bed.
    void attach(UMockdevTestbed* bed);
    int number() const;
    // One line per open and per call, with what went over the bus:
    //   open
    //   I2C_RDWR 0x50 w 1: 00 + 0x50 r 256 -> ok
    //   I2C_SLAVE 0x50
    //   write 0x50 w 9: F8 01 02 03 04 05 06 07 08 -> ok
    //   read 0x50 r 256 -> ENXIO
    std::vector<std::string> log() const;
    // What the devices hold now.
    const SimDisplay& devices() const;

private:
    struct Part {
        std::uint16_t address;
        std::uint16_t flags;
        std::uint8_t* data;
        std::uint16_t length;
    };

    static gboolean onIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    static gboolean onRead(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    static gboolean onWrite(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    static void onConnected(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);

    void combined(UMockdevIoctlClient* client);
    void plain(UMockdevIoctlClient* client, bool read);
    // One transaction: the parts in order, then the stop; false at the
    // first part that nothing acknowledges.
    bool transact(const std::vector<Part>& parts);
    static std::string describe(const std::vector<Part>& parts);
    void finish(UMockdevIoctlClient* client, const std::string& call, long result, int error);

    UMockdevIoctlBase* handler;
    // The test bed answers from a thread of its own.
    mutable std::mutex lock;
    Scenario::I2cAdapter adapter;
    // I2C_SLAVE's address, for read() and write().
    std::uint16_t target = 0;
    std::vector<std::string> lines;
};
