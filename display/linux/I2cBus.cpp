/*
 * Opens /dev/i2c-<N> devices and sends I2C messages through them. open turns a failed open's errno
 * into a sentence for the user and a short state for listing. transfer first sends all messages as
 * one I2C_RDWR request. When the driver refuses that request, the bus switches for good to
 * I2C_SLAVE with plain read or write, which carries one message per call. The descriptor closes
 * when the bus is destroyed.
 */
#include "display/linux/I2cBus.h"

#include "data/block/TextChars.h"

#include <linux/i2c-dev.h>
#include <linux/i2c.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace {

std::wstring openProblem(int error, const std::string& device, const std::wstring& role)
{
    const std::wstring bus = TextChars::widened(device) + L", " + role;
    // ENOENT means the device node is missing, which for /dev/i2c-<N> is taken to mean i2c-dev is
    // not loaded.
    if (error == ENOENT) {
        return L"There is no " + bus
            + L": the i2c-dev kernel module is not loaded. Load it with \"modprobe i2c-dev\" as root (to load it at "
              L"every start, put i2c-dev in /etc/modules-load.d/i2c-dev.conf).";
    }
    if (error == EACCES || error == EPERM) {
        return L"No permission to open " + bus
            + L". Run oskal-cli as root, or give your user access to the display DDC buses with a udev rule or a "
              L"group (see \"On Linux\" in the README).";
    }
    return L"Cannot open " + bus + L": " + TextChars::widened(std::strerror(error)) + L".";
}

const wchar_t* openState(int error)
{
    if (error == ENOENT) {
        return L"i2c-dev not loaded";
    }
    return error == EACCES || error == EPERM ? L"no permission" : L"cannot open";
}

bool fitsMessage(const I2cBus::Message& message)
{
    // i2c_msg holds the length in 16 bits, so a longer message would be cut short by the cast;
    // transfer rejects it before any ioctl.
    return message.data.size() <= std::numeric_limits<std::uint16_t>::max();
}

} // namespace

std::shared_ptr<I2cBus> I2cBus::open(int adapter, const std::wstring& role, std::wstring& problem, std::wstring& state)
{
    // The number alone makes the path: no name from sysfs reaches it.
    const std::string device = "/dev/i2c-" + std::to_string(adapter);
    // O_CLOEXEC keeps the bus descriptor from passing into programs this process starts.
    const int descriptor = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        problem = openProblem(error, device, role);
        state = openState(error);
        return nullptr;
    }
    return std::shared_ptr<I2cBus>(new I2cBus(descriptor, device));
}

I2cBus::I2cBus(int descriptor, std::string device)
    : fd(descriptor)
    , path(std::move(device))
{
}

I2cBus::~I2cBus()
{
    ::close(fd);
}

bool I2cBus::transfer(std::vector<Message>& messages)
{
    // An empty list, or any oversized message, fails without an ioctl.
    if (messages.empty() || !std::ranges::all_of(messages, fitsMessage)) {
        return false;
    }
    if (!plain) {
        if (combinedTransfer(messages)) {
            return true;
        }
        // Some versions of NVIDIA's driver take no I2C_RDWR at all; other
        // errors are the device's answer (ENXIO, EREMOTEIO, EIO, ETIMEDOUT,
        // EAGAIN) and fail the transfer.
        if (errno != EINVAL && errno != EOPNOTSUPP) {
            return false;
        }
        // Once set, plain stays for the bus's life, so later transfers skip I2C_RDWR.
        plain = true;
    }
    // Several messages cannot go out as one plain transaction, so they fail here. This is why
    // readStart sends its offset and its read as separate transfers.
    return messages.size() == 1 && plainTransfer(messages.front());
}

bool I2cBus::combinedTransfer(std::vector<Message>& messages)
{
    std::vector<i2c_msg> parts;
    for (Message& message : messages) {
        // Each part points into its message's own vector, so a read fills message.data in place.
        parts.push_back({message.address, static_cast<__u16>(message.read ? I2C_M_RD : 0),
                         static_cast<__u16>(message.data.size()), message.data.data()});
    }
    i2c_rdwr_ioctl_data request{parts.data(), static_cast<__u32>(parts.size())};
    const int done = ioctl(fd, I2C_RDWR, &request);
    // I2C_RDWR returns the count of messages done; only the full count is success.
    if (done >= 0 && done != static_cast<int>(parts.size())) {
        // A short count sets no errno: what errno holds is an earlier call's,
        // which must not pass for a refusal of I2C_RDWR.
        errno = EIO;
    }
    return done == static_cast<int>(parts.size());
}

bool I2cBus::plainTransfer(Message& message)
{
    if (ioctl(fd, I2C_SLAVE, static_cast<unsigned long>(message.address)) < 0) {
        return false;
    }
    const auto length = static_cast<ssize_t>(message.data.size());
    // A short read or write counts as failure, as does a failed I2C_SLAVE above.
    return (message.read ? ::read(fd, message.data.data(), message.data.size())
                         : ::write(fd, message.data.data(), message.data.size()))
        == length;
}

bool I2cBus::plainTransfers() const
{
    return plain;
}

const std::string& I2cBus::device() const
{
    return path;
}
