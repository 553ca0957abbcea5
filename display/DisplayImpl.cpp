#include "display/DisplayImpl.h"

#include <algorithm>
#include <memory>
#include <span>
#include <thread>

namespace Oskal {

namespace {

// A 24C02-style EEPROM takes at most 8 bytes per write, inside one page.
constexpr std::int32_t pageSize = 8;
// The EEPROM does not acknowledge while its write cycle runs, so a refused
// packet is tried again: 10 attempts in all.
constexpr int attemptsPerPacket = 10;
constexpr std::chrono::milliseconds busDelay{10};
// Without a segment pointer only the first 256 bytes behind an address are
// reachable.
constexpr int readLength = 256;

// Start of the page that holds a block's last byte; negative for an empty
// block, which has no page to send.
std::int32_t lastPageStart(std::int32_t size)
{
    return (size + pageSize - 1) / pageSize * pageSize - pageSize;
}

// Bytes of the page at start, which the caller has checked to lie inside
// the block, so that neither start nor the length is negative.
std::span<const std::uint8_t> pageAt(const DisplayData& data, std::int32_t start)
{
    const std::int32_t length = std::min(pageSize, data.size() - start);
    return std::span(data.bytes).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

std::vector<std::uint8_t> makePacket(std::uint8_t address, std::int32_t offset, std::span<const std::uint8_t> data)
{
    // Sized once: growing a two-byte vector trips GCC 12's array-bounds
    // check in the mingw builds.
    std::vector<std::uint8_t> packet(2 + data.size());
    packet[0] = address;
    packet[1] = static_cast<std::uint8_t>(offset);
    std::ranges::copy(data, packet.begin() + 2);
    return packet;
}

}

DisplayImpl::DisplayImpl()
    : edid(std::make_unique<DisplayData>())
    , displayId(std::make_unique<DisplayData>())
{
}

DisplayImpl::~DisplayImpl() = default;

bool DisplayImpl::isSameDisplay(const DisplayImpl& other) const
{
    return other.vendor() == vendor() && other.backEndIdentifiers() == backEndIdentifiers();
}

void DisplayImpl::waitForBus(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

bool DisplayImpl::readRaw(std::uint8_t address, std::vector<std::uint8_t>& out)
{
    // An offset-only write sets the EEPROM's address pointer to 0.
    if (!i2cWrite({address, 0x00})) {
        return false;
    }
    waitForBus(busDelay);
    return i2cRead(static_cast<std::uint8_t>(address + 1), out, readLength);
}

bool DisplayImpl::readBlock(std::uint8_t address, DisplayDataPtr& out)
{
    std::vector<std::uint8_t> bytes;
    if (!readRaw(address, bytes)) {
        return false;
    }
    out = blockFromRead(std::move(bytes));
    return true;
}

DisplayDataPtr DisplayImpl::blockFromRead(std::vector<std::uint8_t> bytes)
{
    auto block = std::make_unique<DisplayData>(std::move(bytes));
    block->applySizeLimits();
    return DisplayDataPtr(std::move(block));
}

bool DisplayImpl::writeBlock(std::uint8_t address, const DisplayData& current, const DisplayData& desired,
                             bool pageMode)
{
    // The offset travels as one byte: the bytes of a longer block would wrap
    // around and overwrite the start of the EEPROM.
    if (desired.size() > DisplayData::maxSize) {
        return false;
    }
    return pageMode ? writePages(address, current, desired) : writeBytes(address, current, desired);
}

// Both modes run from the highest offset down, so an EDID's header, in the
// first page, is written last.
bool DisplayImpl::writePages(std::uint8_t address, const DisplayData& current, const DisplayData& desired)
{
    for (std::int32_t start = lastPageStart(desired.size()); start >= 0; start -= pageSize) {
        const auto piece = pageAt(desired, start);
        if (start < current.size() && std::ranges::equal(pageAt(current, start), piece)) {
            continue;
        }
        if (!sendPacket(makePacket(address, start, piece))) {
            return false;
        }
    }
    return true;
}

bool DisplayImpl::writeBytes(std::uint8_t address, const DisplayData& current, const DisplayData& desired)
{
    for (std::int32_t offset = desired.size() - 1; offset >= 0; --offset) {
        // The loop keeps offset at 0 or above.
        const auto index = static_cast<std::size_t>(offset);
        const std::uint8_t& wanted = desired.bytes[index];
        if (offset < current.size() && current.bytes[index] == wanted) {
            continue;
        }
        if (!sendPacket(makePacket(address, offset, std::span(&wanted, 1)))) {
            return false;
        }
    }
    return true;
}

bool DisplayImpl::sendPacket(const std::vector<std::uint8_t>& packet)
{
    bool accepted = i2cWrite(packet);
    for (int attempt = 1; !accepted && attempt < attemptsPerPacket; ++attempt) {
        waitForBus(busDelay);
        accepted = i2cWrite(packet);
    }
    if (accepted) {
        // The EEPROM stores the packet after the transfer ends.
        waitForBus(busDelay);
    }
    return accepted;
}

void DisplayImpl::writePass(std::uint8_t address, DisplayDataPtr& cache, const DisplayData& desired, bool pageMode,
                            std::vector<std::uint8_t>& after)
{
    if (!writeBlock(address, *cache, desired, pageMode)) {
        throw L"Failed to write data.";
    }
    // Every packet was accepted: until a read-back says otherwise, the
    // monitor holds the desired block.
    cache = DisplayDataPtr(std::make_unique<DisplayData>(desired));
    if (!readRaw(address, after)) {
        throw L"Failed to read data.";
    }
    cache = blockFromRead(after);
}

// The read-back is compared untrimmed: a block trimmed to what it declares
// hides the bytes past its declared end, which the write may have changed.
void DisplayImpl::writeAndVerify(std::uint8_t address, DisplayDataPtr& cache, DisplayData desired,
                                 std::vector<std::uint8_t> held)
{
    std::vector<std::uint8_t> after;
    writePass(address, cache, desired, true, after);
    if (after == held) {
        throw writeProtected;
    }
    if (desired.isStartOf(after)) {
        return;
    }
    // Some monitors store only part of each page; what still differs goes
    // byte by byte.
    writePass(address, cache, desired, false, after);
    if (!desired.isStartOf(after)) {
        throw L"Failed to verify data.";
    }
}

}
