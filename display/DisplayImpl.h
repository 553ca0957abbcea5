#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "display/DisplayPtr.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace Oskal {

// One monitor reached over its DDC channel (I2C over the video cable) through
// a graphics vendor's library. A back end supplies the two raw transfers; the
// EEPROM read and write procedures are built on them here.
class DisplayImpl {
public:
    // vendor() of each back end.
    static constexpr int amdVendor = 0;
    static constexpr int nvidiaVendor = 1;

    // EEPROM device addresses in 8-bit write form; a read goes to address + 1.
    static constexpr std::uint8_t edidAddress = 0xA0;
    static constexpr std::uint8_t displayIdAddress = 0xA4;

    // The one failure of writeAndVerify that leaves the monitor as it was.
    static constexpr wchar_t writeProtected[] = L"Display is write-protected.";

    // The blocks last read from or written to this monitor; never null.
    DisplayDataPtr edid;
    DisplayDataPtr displayId;

    virtual ~DisplayImpl();
    DisplayImpl& operator=(const DisplayImpl&) = delete;

    virtual DisplayPtr clone() const = 0;
    virtual int vendor() const = 0;
    virtual bool isSameDisplay(const DisplayImpl& other) const;
    // One read transaction of exactly length bytes from the device whose
    // 8-bit read address is given; on failure out keeps what it held.
    virtual bool i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length) = 0;
    // One write transaction: byte 0 is the device address, the rest is sent.
    virtual bool i2cWrite(const std::vector<std::uint8_t>& packet) = 0;

    // The 256 bytes behind a device address as they came over the bus,
    // before any trimming to what they declare: every byte a write there can
    // change. On failure out keeps what it held.
    bool readRaw(std::uint8_t address, std::vector<std::uint8_t>& out);
    // Reads the 256 bytes behind a device address; on failure out keeps its block.
    bool readBlock(std::uint8_t address, DisplayDataPtr& out);
    // The block a raw read stands for: trimmed to what it declares.
    static DisplayDataPtr blockFromRead(std::vector<std::uint8_t> bytes);
    // Sends what differs between the monitor's current block and the desired
    // one, from the highest offset down, in 8-byte pages or single bytes.
    bool writeBlock(std::uint8_t address, const DisplayData& current, const DisplayData& desired, bool pageMode);
    // Writes desired over cache (the block just read from that address, whose
    // raw bytes are held) and proves by reading back that it arrived; raises
    // the failure's message. desired and held are taken by value because
    // cache is replaced on the way and may be the caller's source of them.
    void writeAndVerify(std::uint8_t address, DisplayDataPtr& cache, DisplayData desired,
                        std::vector<std::uint8_t> held);

protected:
    // The two identifiers a back end tells its displays apart by, wide enough
    // for a pointer-sized GPU handle on 64-bit Windows.
    struct BackEndIdentifiers {
        std::uint64_t first = 0;
        std::uint64_t second = 0;

        bool operator==(const BackEndIdentifiers&) const = default;
    };

    DisplayImpl();
    DisplayImpl(const DisplayImpl&) = default;

    virtual BackEndIdentifiers backEndIdentifiers() const = 0;
    // Blocks the thread for the EEPROM's write cycle and the bus turnaround.
    virtual void waitForBus(std::chrono::milliseconds duration);

private:
    bool writePages(std::uint8_t address, const DisplayData& current, const DisplayData& desired);
    bool writeBytes(std::uint8_t address, const DisplayData& current, const DisplayData& desired);
    bool sendPacket(const std::vector<std::uint8_t>& packet);
    void writePass(std::uint8_t address, DisplayDataPtr& cache, const DisplayData& desired, bool pageMode,
                   std::vector<std::uint8_t>& after);
};

}
