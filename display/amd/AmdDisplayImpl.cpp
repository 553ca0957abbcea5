/*
 * Carries out the two raw I2C transfers of an AMD monitor by funnelling both into one DDC
 * block-access call on the shared library reference, with DisplayImpl's EEPROM procedures running
 * on top of them. A read sends only the device address and receives into a zero-filled buffer; a
 * write sends the whole packet and receives nothing.
 */
#include "display/amd/AmdDisplayImpl.h"

#include <limits>
#include <memory>

namespace Oskal {

namespace {

// ADL_Display_DDCBlockAccess_Get's option and command index for a plain
// I2C transfer.
constexpr int plainOption = 0;
constexpr int plainCommand = 0;

}

AmdDisplayImpl::AmdDisplayImpl(const AdlLibraryRef& adl, std::int32_t adapter, std::int32_t display)
    : library(adl)
    , adapterIndex(adapter)
    , displayIndex(display)
{
}

DisplayPtr AmdDisplayImpl::clone() const
{
    // new because the copy constructor is protected; the copy takes another reference on the
    // library and keeps both indices.
    return DisplayPtr(std::unique_ptr<DisplayImpl>(new AmdDisplayImpl(*this)));
}

int AmdDisplayImpl::vendor() const
{
    return amdVendor;
}

bool AmdDisplayImpl::i2cRead(std::uint8_t address, std::vector<std::uint8_t>& out, int length)
{
    // A non-positive length would give an empty buffer, which ddcTransfer would pass as a null
    // receive pointer.
    if (length <= 0) {
        return false;
    }
    // The whole zero-filled buffer is the result, whatever receive length
    // ADL reports: a shorter answer leaves zeros at the end.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(length));
    if (!ddcTransfer({static_cast<char>(address)}, buffer)) {
        return false;
    }
    // out is replaced only after the call succeeded, so a failed read leaves it as it was.
    out = std::move(buffer);
    return true;
}

bool AmdDisplayImpl::i2cWrite(const std::vector<std::uint8_t>& packet)
{
    std::vector<std::uint8_t> noReceive;
    return ddcTransfer(std::vector<char>(packet.begin(), packet.end()), noReceive);
}

bool AmdDisplayImpl::ddcTransfer(std::vector<char> send, std::vector<std::uint8_t>& receive)
{
    const AdlLibrary* adl = library.get();
    // The send size travels as an int, and an empty send would carry no device address.
    if (!adl || send.empty() || send.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    int receiveSize = static_cast<int>(receive.size());
    char* receiveData = receive.empty() ? nullptr : reinterpret_cast<char*>(receive.data());
    return adl->ddcBlockAccessGet(adapterIndex, displayIndex, plainOption, plainCommand, static_cast<int>(send.size()),
                                  send.data(), &receiveSize, receiveData)
        == AdlLibrary::ok;
}

DisplayImpl::BackEndIdentifiers AmdDisplayImpl::backEndIdentifiers() const
{
    // Each index is cast to 32 bits unsigned, then widened; a negative index such as -1 becomes
    // 4294967295 and still matches only itself.
    return {static_cast<std::uint32_t>(adapterIndex), static_cast<std::uint32_t>(displayIndex)};
}

}
