/*
 * Forwards a test display's DDC transfers and bus waits to its shared TestMonitor, and answers the
 * vendor and back-end identifiers that the constructor stored. A clone shares the same monitor.
 * When lifeTrace is set, each clone and each destruction appends a line naming the label.
 */
#include "support/TestDisplay.h"

#include <utility>

TestDisplay::TestDisplay(std::shared_ptr<TestMonitor> monitor, std::string name, int vendorNumber,
                         BackEndIdentifiers identifiers)
    : label(std::move(name))
    , bus(std::move(monitor))
    , vendorId(vendorNumber)
    , ids(identifiers)
{
}

TestDisplay::~TestDisplay()
{
    if (lifeTrace) {
        lifeTrace->push_back("destroy " + label);
    }
}

TestMonitor& TestDisplay::monitor() const
{
    return *bus;
}

DisplayPtr TestDisplay::clone() const
{
    if (lifeTrace) {
        lifeTrace->push_back("clone " + label);
    }
    // The defaulted copy constructor copies both shared pointers, so the clone reaches the same
    // monitor and logs to the same lifeTrace. Its own destruction is therefore traced as well.
    return DisplayPtr(std::make_unique<TestDisplay>(*this));
}

int TestDisplay::vendor() const
{
    return vendorId;
}

bool TestDisplay::i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length)
{
    return bus->read(address, out, length);
}

bool TestDisplay::i2cWrite(const std::vector<std::uint8_t>& packet)
{
    return bus->write(packet);
}

TestDisplay::BackEndIdentifiers TestDisplay::backEndIdentifiers() const
{
    return ids;
}

void TestDisplay::waitForBus(std::chrono::milliseconds duration)
{
    bus->wait(duration);
}
