#include "KernelTestBed.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

std::string hexByte(int value)
{
    static constexpr char digits[] = "0123456789abcdef";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

// Each card a PCI device of its own, on bus card + 1.
fs::path cardDevice(int card)
{
    return "/devices/pci0000:00/0000:" + hexByte(card + 1) + ":00.0";
}

fs::path cardFolder(int card)
{
    return cardDevice(card) / "drm" / ("card" + std::to_string(card));
}

fs::path connectorFolder(int card, const std::string& name)
{
    return cardFolder(card) / ("card" + std::to_string(card) + "-" + name);
}

// Where the kernel puts an adapter: inside the connector for i915's
// DisplayPort AUX channels, under the GPU for the DDC adapters it links and
// for NVIDIA's, and under the mainboard's SMBus controller for the rest.
fs::path adapterFolder(const Scenario::Kernel& kernel, const Scenario::I2cAdapter& adapter)
{
    const int number = adapter.number;
    if (adapter.belowCard) {
        return cardDevice(*adapter.belowCard) / ("i2c-" + std::to_string(number));
    }
    for (const Scenario::Card& card : kernel.cards) {
        for (const Scenario::Connector& connector : card.connectors) {
            if (connector.innerAdapter == number) {
                return connectorFolder(card.number, connector.name) / ("i2c-" + std::to_string(number));
            }
            if (connector.ddc == number) {
                return cardDevice(card.number) / ("i2c-" + std::to_string(number));
            }
        }
    }
    return fs::path("/devices/pci0000:00/0000:00:1f.4") / ("i2c-" + std::to_string(number));
}

fs::path driverFolder(const std::string& driver)
{
    return fs::path("/bus/pci/drivers") / driver;
}

// umockdev's record format: P path, E property, A attribute, L link, N node.
std::string adapterRecords(const Scenario::Kernel& kernel, const Scenario::I2cAdapter& adapter)
{
    const std::string name = "i2c-" + std::to_string(adapter.number);
    const fs::path folder = adapterFolder(kernel, adapter);
    std::string text = "P: " + folder.string() + "\nE: SUBSYSTEM=i2c\nA: name=" + name + "\\n\n\n";
    if (!adapter.noNode) {
        text += "P: " + (folder / "i2c-dev" / name).string() + "\nN: " + name
            + "\nE: SUBSYSTEM=i2c-dev\nE: DEVNAME=/dev/" + name + "\n\n";
    }
    return text;
}

// The kernel's copy: the EDID the monitor gave when it was connected, as
// many blocks as it declares.
std::string kernelEdidRecord(const Scenario::Kernel& kernel, int from)
{
    std::string hex;
    if (from >= 0) {
        const auto adapter = std::ranges::find(kernel.adapters, from, &Scenario::I2cAdapter::number);
        if (adapter == kernel.adapters.end()) {
            throw std::runtime_error("edid names adapter " + std::to_string(from) + ", which the scenario lacks");
        }
        const auto& cells = adapter->devices.devices().at(0xA0).contents();
        const std::size_t size = std::min(cells.size(), (std::size_t{cells[126]} + 1) * 128);
        for (std::size_t i = 0; i < size; ++i) {
            hex += hexByte(cells[i]);
        }
    }
    return "H: edid=" + hex + "\n";
}

std::string cardRecords(const Scenario::Kernel& kernel, const Scenario::Card& card)
{
    const fs::path device = cardDevice(card.number);
    const fs::path folder = cardFolder(card.number);
    std::string text = "P: " + device.string()
        + "\nE: SUBSYSTEM=pci\nL: driver=" + driverFolder(card.driver).lexically_relative(device).string() + "\n\n";
    text += "P: " + folder.string() + "\nE: SUBSYSTEM=drm\nL: device=" + device.lexically_relative(folder).string()
        + "\n\n";
    for (const Scenario::Connector& connector : card.connectors) {
        const fs::path path = connectorFolder(card.number, connector.name);
        text += "P: " + path.string()
            + "\nE: SUBSYSTEM=drm\nA: status=" + (connector.connected ? "connected" : "disconnected") + "\\n\n";
        if (connector.ddc) {
            text += "L: ddc="
                + (cardDevice(card.number) / ("i2c-" + std::to_string(*connector.ddc)))
                      .lexically_relative(path)
                      .string()
                + "\n";
        }
        if (connector.kernelEdidFrom) {
            text += kernelEdidRecord(kernel, *connector.kernelEdidFrom);
        }
        text += "\n";
    }
    return text;
}

std::string records(const Scenario::Kernel& kernel)
{
    std::string text;
    for (const Scenario::I2cAdapter& adapter : kernel.adapters) {
        text += adapterRecords(kernel, adapter);
    }
    for (const Scenario::Card& card : kernel.cards) {
        text += cardRecords(kernel, card);
    }
    return text;
}

} // namespace

KernelTestBed::KernelTestBed(const Scenario::Kernel& kernel)
    : bed(umockdev_testbed_new())
{
    GError* error = nullptr;
    const std::string text = records(kernel);
    if (!text.empty() && !umockdev_testbed_add_from_string(bed, text.c_str(), &error)) {
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        g_object_unref(bed);
        throw std::runtime_error("umockdev refuses the records: " + message + "\n" + text);
    }
    addDrivers(kernel);
    attachAdapters(kernel);
    ordinaryUser = std::ranges::any_of(kernel.adapters, &Scenario::I2cAdapter::rootOnly);
    if (ordinaryUser) {
        setNodePermissions(kernel);
    }
}

KernelTestBed::~KernelTestBed()
{
    // The bed and its threads go first: they answer through the adapters.
    g_object_unref(bed);
    adapters.clear();
}

std::string KernelTestBed::root() const
{
    gchar* folder = umockdev_testbed_get_root_dir(bed);
    std::string path = folder;
    g_free(folder);
    return path;
}

bool KernelTestBed::needsOrdinaryUser() const
{
    return ordinaryUser;
}

const SimulatedAdapter& KernelTestBed::adapter(int number) const
{
    const auto found = std::ranges::find(adapters, number, &SimulatedAdapter::number);
    if (found == adapters.end()) {
        throw std::out_of_range("the bed has no /dev/i2c-" + std::to_string(number));
    }
    return **found;
}

// The driver folders that the cards' links name lie outside /sys/devices,
// where the records cannot make them.
void KernelTestBed::addDrivers(const Scenario::Kernel& kernel) const
{
    gchar* sys = umockdev_testbed_get_sys_dir(bed);
    const fs::path sysFolder = sys;
    g_free(sys);
    for (const Scenario::Card& card : kernel.cards) {
        fs::create_directories(sysFolder / driverFolder(card.driver).relative_path());
    }
}

void KernelTestBed::attachAdapters(const Scenario::Kernel& kernel)
{
    for (const Scenario::I2cAdapter& adapter : kernel.adapters) {
        if (!adapter.noNode) {
            adapters.push_back(std::make_unique<SimulatedAdapter>(adapter));
            adapters.back()->attach(bed);
        }
    }
}

// umockdev makes each node a link to a terminal of its own, owned by this
// process's user, and hands the calls on through a socket in its folder. The
// user the program runs as must reach the folder and the sockets; the kernel
// checks the permissions on the terminal.
void KernelTestBed::setNodePermissions(const Scenario::Kernel& kernel) const
{
    const fs::path folder = root();
    const fs::perms everyone = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
        | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, readable);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "ioctl")) {
        fs::permissions(entry.path(), entry.is_directory() ? readable : everyone);
    }
    for (const Scenario::I2cAdapter& adapter : kernel.adapters) {
        if (adapter.noNode) {
            continue;
        }
        const fs::path terminal = fs::canonical(folder / "dev" / ("i2c-" + std::to_string(adapter.number)));
        const fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write;
        fs::permissions(terminal,
                        adapter.rootOnly ? readWrite
                                         : readWrite | fs::perms::group_read | fs::perms::group_write
                                | fs::perms::others_read | fs::perms::others_write);
    }
}
