// Typical EEPROM writes against the test monitor: the packets each one sends,
// the bus waits it makes, and the time those waits cost, next to the floor of
// 10 ms per accepted packet and per read-back. Each case runs twice: once
// with the waits only logged (the procedure's own cost), once with the
// display's real blocking sleeps (what a user waits for).

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// The EEPROM's bus address on the test monitor; every case programs, writes and reads back the
// block at this one address.
constexpr std::uint8_t address = 0xA0;
// The floor charges this once per page packet, byte packet and read-back.
constexpr std::chrono::milliseconds busDelay{10};
// Logic time is averaged over this many unsleeping runs; e.g. 40 ms in all over 200 runs prints
// 200 us per run.
constexpr int logicRuns = 200;

// Logs its waits like a TestDisplay and then really sleeps them.
class SleepingDisplay : public TestDisplay {
public:
    using TestDisplay::TestDisplay;

protected:
    // The TestDisplay version runs first so the wait still enters the bus log; DisplayImpl's then
    // spends it, so the sleeping run logs the same waits as the other.
    void waitForBus(std::chrono::milliseconds duration) override
    {
        TestDisplay::waitForBus(duration);
        DisplayImpl::waitForBus(duration);
    }
};

// One writeBlock pass in either mode, or the whole write command sequence.
enum class Procedure { PagePass, BytePass, WriteAndVerify };

// pageSize sets the test EEPROM's page size; before is what the EEPROM and the display's cache
// hold at the start, desired what the procedure writes.
struct BenchCase {
    const char* name;
    int pageSize;
    Bytes before;
    Bytes desired;
    Procedure procedure;
};

// waited sums the logged wait durations, so it is known from the unsleeping run without any time
// spent.
struct Figures {
    int pagePackets = 0;
    int bytePackets = 0;
    int readBacks = 0;
    int waits = 0;
    std::chrono::milliseconds waited{0};
};

// Writes of exactly 3 bytes count as byte packets and longer ones as page packets; any other event
// shorter than that is counted nowhere.
Figures count(const std::vector<BusEvent>& log)
{
    Figures figures;
    for (const BusEvent& event : log) {
        if (event.kind == BusEvent::Kind::Wait) {
            ++figures.waits;
            figures.waited += event.duration;
        } else if (event.kind == BusEvent::Kind::Read) {
            ++figures.readBacks;
        } else if (event.packet.size() == 3) {
            ++figures.bytePackets;
        } else if (event.packet.size() > 3) {
            ++figures.pagePackets;
        }
    }
    return figures;
}

// Runs one case on a fresh monitor; returns the bus log.
std::vector<BusEvent> run(const BenchCase& c, bool sleep)
{
    // A fresh monitor per run, so no case or repeat inherits an earlier run's EEPROM contents or
    // log.
    const auto monitor = std::make_shared<TestMonitor>();
    monitor->eeprom(address) = TestEeprom(c.pageSize);
    monitor->eeprom(address).program(c.before);
    std::unique_ptr<TestDisplay> display =
        sleep ? std::make_unique<SleepingDisplay>(monitor) : std::make_unique<TestDisplay>(monitor);
    // The cache is seeded with before and passed through applySizeLimits, so each procedure starts
    // from a cache that agrees with the EEPROM.
    auto cache = std::make_unique<DisplayData>(c.before);
    cache->applySizeLimits();
    display->edid = DisplayDataPtr(std::move(cache));

    // A failed writeBlock is reported, but the log is still returned, so the case still prints its
    // figures.
    if (c.procedure != Procedure::WriteAndVerify) {
        const bool pageMode = c.procedure == Procedure::PagePass;
        if (!display->writeBlock(address, *display->edid, DisplayData(c.desired), pageMode)) {
            std::fprintf(stderr, "%s: write failed\n", c.name);
        }
    } else {
        // writeAndVerify signals failure by throwing a wide string; catching it here lets the
        // remaining cases run.
        try {
            display->writeAndVerify(address, display->edid, DisplayData(c.desired),
                                    monitor->eeprom(address).contents());
        } catch (const wchar_t* message) {
            std::fprintf(stderr, "%s: %ls\n", c.name, message);
        }
    }
    return monitor->log;
}

double elapsedMs(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Bytes reversed(int size)
{
    Bytes bytes = TestBlocks::pattern(size);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// Takes the block by value and returns the changed copy; offset is not checked against the size.
Bytes withByte(Bytes bytes, int offset, std::uint8_t value)
{
    bytes[static_cast<std::size_t>(offset)] = value;
    return bytes;
}

}

int main()
{
    // Both blocks share every argument but the name string, so the rename cases change only what
    // that name affects.
    const Bytes renamedFrom = TestBlocks::edid("DEL", 0x4321, "U2720Q", 1);
    const Bytes renamedTo = TestBlocks::edid("DEL", 0x4321, "Studio Left", 1);
    // Cases pair up to isolate one factor: the first three differ only in procedure, and the last
    // differs from the third only in page size.
    const std::vector<BenchCase> cases{
        {"256-byte block, page pass", 8, TestBlocks::pattern(256), reversed(256), Procedure::PagePass},
        {"256-byte block, byte pass", 8, TestBlocks::pattern(256), reversed(256), Procedure::BytePass},
        {"256-byte block, write+verify", 8, TestBlocks::pattern(256), reversed(256), Procedure::WriteAndVerify},
        {"one changed byte, write+verify", 8, TestBlocks::pattern(256), withByte(TestBlocks::pattern(256), 77, 0xEE),
         Procedure::WriteAndVerify},
        {"128-byte EDID over 256 (126-127)", 8, renamedFrom, TestBlocks::edid("DEL", 0x4321, "U2720Q"),
         Procedure::WriteAndVerify},
        {"EDID rename, 8-byte pages", 8, renamedFrom, renamedTo, Procedure::WriteAndVerify},
        {"EDID rename, 4-byte pages", 4, renamedFrom, renamedTo, Procedure::WriteAndVerify},
        {"256-byte block, 4-byte pages", 4, TestBlocks::pattern(256), reversed(256), Procedure::WriteAndVerify},
    };

    std::printf("%-34s %6s %6s %6s %6s %9s %9s %9s %9s\n", "case", "pages", "bytes", "reads", "waits", "waited",
                "floor", "real", "logic");
    std::printf("%-34s %6s %6s %6s %6s %9s %9s %9s %9s\n", "", "", "", "", "", "ms", "ms", "ms", "us");
    for (const BenchCase& c : cases) {
        const Figures figures = count(run(c, false));
        // e.g. 32 page packets, no byte packets and 32 read-backs give 64 x 10 ms = 640 ms.
        const auto floor = busDelay * (figures.pagePackets + figures.bytePackets + figures.readBacks);

        const Clock::time_point logicStart = Clock::now();
        for (int i = 0; i < logicRuns; ++i) {
            run(c, false);
        }
        // Total milliseconds times 1000 gives microseconds, divided by logicRuns to give one run's
        // cost.
        const double logicUs = elapsedMs(logicStart) * 1000.0 / logicRuns;

        const Clock::time_point realStart = Clock::now();
        // A single sleeping run, timed whole, so real includes setup as well as the waits actually
        // slept.
        run(c, true);
        const double realMs = elapsedMs(realStart);

        std::printf("%-34s %6d %6d %6d %6d %9lld %9lld %9.1f %9.1f\n", c.name, figures.pagePackets, figures.bytePackets,
                    figures.readBacks, figures.waits, static_cast<long long>(figures.waited.count()),
                    static_cast<long long>(floor.count()), realMs, logicUs);
    }
    return 0;
}
