/*
 * Plays the kernel's side of one i2c-dev node for a umockdev test bed: the constructor connects
 * four signals of a umockdev ioctl handler to static callbacks that get this object back as user
 * data, and attach binds that handler to /dev/i2c-N. Each I2C_RDWR, read or write becomes a list
 * of Parts pointing at the client's resolved buffers. transact runs those Parts as one transaction
 * against the scenario's devices, and finish logs the call and completes the client with a result
 * or an errno. The mutex guards the devices and the log, because the test bed calls the handlers
 * from its own thread while the test reads them. An open resets the I2C_SLAVE target, so each
 * session sets its address before read() or write().
 */
#include "SimulatedAdapter.h"

#include "simulators/common/Hex.h"

#include <linux/i2c-dev.h>
#include <linux/i2c.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

namespace {

// What i2c-dev answers for a transfer that nothing acknowledged.
constexpr int nak = ENXIO;

// Gives the symbolic name strerrorname_np knows, such as ENXIO, and falls back to the decimal
// number when it returns null for an unknown error.
std::string errorName(int error)
{
    const char* name = strerrorname_np(error);
    return name ? name : std::to_string(error);
}

// Maps the scenario's refusal name to the errno I2C_RDWR fails with: only "EOPNOTSUPP" keeps its
// own code, and every other non-empty name becomes EINVAL.
int refusalError(const std::string& name)
{
    return name == "EOPNOTSUPP" ? EOPNOTSUPP : EINVAL;
}

} // namespace

SimulatedAdapter::SimulatedAdapter(Scenario::I2cAdapter scenarioAdapter)
    : handler(umockdev_ioctl_base_new())
    , adapter(std::move(scenarioAdapter))
{
    // Each handler gets this object as its user data, which the static callbacks cast back; the
    // destructor uses the same pointer to disconnect them.
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(onIoctl), this);
    g_signal_connect(handler, "handle-read", G_CALLBACK(onRead), this);
    g_signal_connect(handler, "handle-write", G_CALLBACK(onWrite), this);
    g_signal_connect(handler, "client-connected", G_CALLBACK(onConnected), this);
}

SimulatedAdapter::~SimulatedAdapter()
{
    // Disconnecting every handler that has this object as data before dropping the reference means
    // no later signal on the handler can reach a destroyed adapter.
    g_signal_handlers_disconnect_by_data(handler, this);
    g_object_unref(handler);
}

void SimulatedAdapter::attach(UMockdevTestbed* bed)
{
    GError* error = nullptr;
    // The node follows i2c-dev's naming, so adapter 3 becomes /dev/i2c-3.
    const std::string node = "/dev/i2c-" + std::to_string(adapter.number);
    if (!umockdev_testbed_attach_ioctl(bed, node.c_str(), handler, &error)) {
        // The message is copied before g_clear_error frees the GError, and the error is cleared
        // before the throw so it is not left behind.
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot attach to " + node + ": " + message);
    }
}

int SimulatedAdapter::number() const
{
    return adapter.number;
}

std::vector<std::string> SimulatedAdapter::log() const
{
    // Returns a copy taken under the lock, since the test bed's thread may append lines meanwhile.
    const std::lock_guard guard(lock);
    return lines;
}

const SimDisplay& SimulatedAdapter::devices() const
{
    return adapter.devices;
}

gboolean SimulatedAdapter::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    auto& bus = *static_cast<SimulatedAdapter*>(self);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    // I2C_RDWR runs the combined transfer, and I2C_SLAVE stores the address for later read() and
    // write() calls. Any other request fails with ENOTTY and is logged with its number in hex.
    if (request == I2C_RDWR) {
        bus.combined(client);
    } else if (request == I2C_SLAVE) {
        // The pointer-sized argument holds the address itself.
        const auto address = *reinterpret_cast<unsigned long*>(umockdev_ioctl_client_get_arg(client)->data);
        const std::lock_guard guard(bus.lock);
        bus.target = static_cast<std::uint16_t>(address);
        bus.lines.push_back("I2C_SLAVE " + hexWord(static_cast<std::uint32_t>(address), 2));
        umockdev_ioctl_client_complete(client, 0, 0);
    } else {
        bus.finish(client, "ioctl " + hexWord(static_cast<std::uint32_t>(request), 4), -1, ENOTTY);
    }
    // Every branch has already completed the client, and TRUE tells umockdev the call is dealt
    // with here.
    return TRUE;
}

gboolean SimulatedAdapter::onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    static_cast<SimulatedAdapter*>(self)->plain(client, true);
    return TRUE;
}

gboolean SimulatedAdapter::onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    static_cast<SimulatedAdapter*>(self)->plain(client, false);
    return TRUE;
}

void SimulatedAdapter::onConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self)
{
    auto& bus = *static_cast<SimulatedAdapter*>(self);
    const std::lock_guard guard(bus.lock);
    // Each open starts with target 0, so an address set by I2C_SLAVE never carries over to the
    // next open.
    bus.target = 0;
    bus.lines.push_back("open");
}

// The client's i2c_rdwr_ioctl_data, its message array and each message's
// buffer are fetched from the program's memory one after the other.
void SimulatedAdapter::combined(UMockdevIoctlClient* client)
{
    UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
    // Only the struct itself is resolved first, because nmsgs must be checked before the message
    // array, whose size depends on it, can be fetched.
    UMockdevIoctlData* request = umockdev_ioctl_data_resolve(argument, 0, sizeof(i2c_rdwr_ioctl_data), nullptr);
    if (!request) {
        finish(client, "I2C_RDWR", -1, EFAULT);
        return;
    }
    const auto nmsgs = reinterpret_cast<const i2c_rdwr_ioctl_data*>(request->data)->nmsgs;
    // Zero messages or more than i2c-dev's limit are refused with EINVAL before any message buffer
    // is touched.
    if (nmsgs == 0 || nmsgs > I2C_RDWR_IOCTL_MAX_MSGS) {
        finish(client, "I2C_RDWR", -1, EINVAL);
        return;
    }
    UMockdevIoctlData* messages =
        umockdev_ioctl_data_resolve(request, offsetof(i2c_rdwr_ioctl_data, msgs), nmsgs * sizeof(i2c_msg), nullptr);
    if (!messages) {
        finish(client, "I2C_RDWR", -1, EFAULT);
        return;
    }
    std::vector<Part> parts;
    for (std::size_t i = 0; i < nmsgs; ++i) {
        // Each message is copied out of the array. Its buf pointer, at this element's offset in
        // the array, is then resolved for len bytes.
        const i2c_msg message = reinterpret_cast<const i2c_msg*>(messages->data)[i];
        UMockdevIoctlData* buffer =
            umockdev_ioctl_data_resolve(messages, i * sizeof(i2c_msg) + offsetof(i2c_msg, buf), message.len, nullptr);
        if (!buffer) {
            finish(client, "I2C_RDWR", -1, EFAULT);
            return;
        }
        // The part points into the resolved buffer, so a read stores the device's answer straight
        // into it.
        parts.push_back({message.addr, message.flags, buffer->data, message.len});
    }
    // The call is described before the refusal check, so a refused I2C_RDWR still logs what it
    // carried.
    const std::string call = "I2C_RDWR " + describe(parts);
    if (!adapter.rdwrRefusal.empty()) {
        finish(client, call, -1, refusalError(adapter.rdwrRefusal));
        return;
    }
    const bool acknowledged = transact(parts);
    // Success returns the number of messages, as i2c-dev's I2C_RDWR does. A part nobody
    // acknowledged fails the whole call with ENXIO.
    finish(client, call, acknowledged ? static_cast<long>(nmsgs) : -1, acknowledged ? 0 : nak);
}

void SimulatedAdapter::plain(UMockdevIoctlClient* client, bool read)
{
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // The whole read() or write() buffer becomes one part for the I2C_SLAVE target, with its
    // length cut to the 16 bits a Part holds.
    const auto length = static_cast<std::uint16_t>(buffer->data_len);
    std::vector<Part> parts{{target, static_cast<std::uint16_t>(read ? I2C_M_RD : 0), buffer->data, length}};
    const std::string call = (read ? "read " : "write ") + describe(parts);
    const bool acknowledged = transact(parts);
    finish(client, call, acknowledged ? length : -1, acknowledged ? 0 : nak);
}

bool SimulatedAdapter::transact(const std::vector<Part>& parts)
{
    const std::lock_guard guard(lock);
    SimDisplay& bus = adapter.devices;
    bool acknowledged = true;
    for (const Part& part : parts) {
        // The 7-bit address is shifted into the 8-bit form the devices take: 0x50 becomes 0xA0 for
        // a write and 0xA1 for a read.
        const auto address = static_cast<std::uint8_t>(part.address << 1);
        const std::span<std::uint8_t> data(part.data, part.length);
        acknowledged =
            (part.flags & I2C_M_RD) ? bus.read(static_cast<std::uint8_t>(address | 1), data) : bus.write(address, data);
        if (!acknowledged) {
            break;
        }
    }
    // endTransaction runs whether or not every part was acknowledged.
    bus.endTransaction();
    return acknowledged;
}

// Each part as address, direction, length and the bytes it carries to the
// bus; a read's bytes are the monitor's answer, which the program shows.
std::string SimulatedAdapter::describe(const std::vector<Part>& parts)
{
    std::string text;
    for (const Part& part : parts) {
        const bool read = (part.flags & I2C_M_RD) != 0;
        // Parts are joined with " + ", giving for example "0x50 w 1: 00 + 0x50 r 256".
        text += (text.empty() ? "" : " + ") + hexWord(part.address, 2) + (read ? " r " : " w ")
            + std::to_string(part.length);
        // Flags other than the read bit are shown in hex, so unusual messages stand out in the
        // log.
        if (const std::uint16_t others = part.flags & static_cast<std::uint16_t>(~I2C_M_RD)) {
            text += " flags=" + hexWord(others, 4);
        }
        if (!read) {
            // A zero-length write shows the colon with no bytes after it.
            text += ":" + (part.length ? " " + hexBytes(std::span(part.data, part.length)) : std::string());
        }
    }
    return text;
}

void SimulatedAdapter::finish(UMockdevIoctlClient* client, const std::string& call, long result, int error)
{
    {
        const std::lock_guard guard(lock);
        lines.push_back(call + " -> " + (result < 0 ? errorName(error) : "ok"));
    }
    umockdev_ioctl_client_complete(client, result, error);
}
