/*
 * Reads and writes the files behind a connector's EDID overrides: the firmware file, debugfs's
 * edid_override and trigger_hotplug for the card's connector, and the kernel command line. Each
 * path is built on demand from the connector's card number and name, so the connector is the only
 * state kept. The file helpers return 0 or an errno, and the public methods pass those on
 * unchanged.
 */
#include "display/linux/KernelEdidOverride.h"

#include "data/files/FileAccess.h"
#include "display/linux/DrmConnectors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Only a test build looks at the environment: a released program whose
// environment could send its firmware files elsewhere, or have it read
// another boot command line, would show and do what the system does not.
fs::path systemPath([[maybe_unused]] const char* variable, const char* standard)
{
#ifdef OSKAL_TEST_SYSTEM_PATHS
    // An empty variable counts as unset, so the system's own path is used.
    if (const char* value = std::getenv(variable); value && *value) {
        return value;
    }
#endif
    return standard;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const fs::path& path, const char* mode)
{
    // A failed fopen gives a null handle with errno still set, which the callers return.
    return File(std::fopen(path.c_str(), mode), &std::fclose);
}

// debugfs takes what one write() brings as the whole of it, so the bytes go
// unbuffered, in one call; the close reports a failure too.
int writeWhole(const fs::path& path, const std::string& content)
{
    File file = openFile(path, "wb");
    if (!file) {
        return errno;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    // Cleared so that a short write that sets no errno can be told apart and reported as EIO.
    errno = 0;
    if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) {
        return errno ? errno : EIO;
    }
    // release() hands the stream over so that it is closed once, here, where the result can be
    // checked.
    if (std::fclose(file.release()) != 0) {
        return errno;
    }
    return 0;
}

int readWhole(const fs::path& path, KernelEdidOverride::Bytes& bytes)
{
    File file = openFile(path, "rb");
    if (!file) {
        return errno;
    }
    KernelEdidOverride::Bytes read;
    std::uint8_t chunk[512];
    std::size_t count = 0;
    // Reads 512 bytes at a time until fread gives 0, which means either the end or an error;
    // ferror then tells which.
    while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        read.insert(read.end(), chunk, chunk + count);
    }
    if (std::ferror(file.get())) {
        return errno ? errno : EIO;
    }
    // bytes is replaced only on success, so a failed read leaves the caller's vector as it was.
    bytes = std::move(read);
    return 0;
}

std::string text(const KernelEdidOverride::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

KernelEdidOverride::KernelEdidOverride(DrmConnector drmConnector)
    : connector(std::move(drmConnector))
{
}

std::string KernelEdidOverride::kernelName() const
{
    // Everything after the first dash: card0-DP-1 gives DP-1, and a name with no dash is used
    // whole.
    const std::size_t dash = connector.name.find('-');
    return dash == std::string::npos ? connector.name : connector.name.substr(dash + 1);
}

KernelEdidOverride::Bytes KernelEdidOverride::kernelEdid() const
{
    return DrmConnectors::kernelEdid(connector);
}

int KernelEdidOverride::readOverride(Bytes& bytes) const
{
    return readWhole(debugfsFolder() / "edid_override", bytes);
}

std::optional<EdidFirmwareParameter> KernelEdidOverride::bootParameter() const
{
    Bytes commandLine;
    // The read's result is not looked at: when it fails, the text handed to fromCommandLine is
    // empty.
    readWhole(systemPath("OSKAL_PROC_CMDLINE", "/proc/cmdline"), commandLine);
    return EdidFirmwareParameter::fromCommandLine(text(commandLine));
}

std::vector<std::string> KernelEdidOverride::namesakes() const
{
    std::vector<std::string> found;
    for (const DrmConnector& other : DrmConnectors::list()) {
        // Connectors on the same card, this one included, are skipped; card1-DP-1 matches
        // card0-DP-1 because both give DP-1.
        if (other.card != connector.card && KernelEdidOverride(other).kernelName() == kernelName()) {
            found.push_back(other.name);
        }
    }
    return found;
}

fs::path KernelEdidOverride::firmwareFile() const
{
    // For card0-DP-1 on a released build: /lib/firmware/edid/oskal-DP-1.bin.
    return systemPath("OSKAL_FIRMWARE_DIR", "/lib/firmware") / "edid" / ("oskal-" + kernelName() + ".bin");
}

std::string KernelEdidOverride::firmwareName() const
{
    return "edid/" + firmwareFile().filename().string();
}

int KernelEdidOverride::readFirmware(Bytes& bytes) const
{
    return readWhole(firmwareFile(), bytes);
}

int KernelEdidOverride::installFirmware(const Bytes& bytes) const
{
    std::error_code error;
    fs::create_directories(firmwareFile().parent_path(), error);
    if (error) {
        return error.value();
    }
    // Cleared, as in writeWhole, so that a replaceFile failure that sets no errno comes back as
    // EIO.
    errno = 0;
    if (!FileAccess::replaceFile(firmwareFile().wstring(), text(bytes))) {
        return errno ? errno : EIO;
    }
    return 0;
}

int KernelEdidOverride::removeFirmware() const
{
    std::error_code error;
    // fs::remove returns false with no error when the file was not there, and that case becomes
    // ENOENT.
    if (!fs::remove(firmwareFile(), error)) {
        return error ? error.value() : ENOENT;
    }
    return 0;
}

int KernelEdidOverride::writeOverride(const Bytes& bytes) const
{
    return writeWhole(debugfsFolder() / "edid_override", text(bytes));
}

int KernelEdidOverride::resetOverride() const
{
    return writeWhole(debugfsFolder() / "edid_override", "reset");
}

bool KernelEdidOverride::offersHotplugTrigger() const
{
    std::error_code error;
    // The error_code form never throws; a check that fails counts as no trigger.
    return fs::exists(debugfsFolder() / "trigger_hotplug", error);
}

int KernelEdidOverride::triggerHotplug() const
{
    return writeWhole(debugfsFolder() / "trigger_hotplug", "1");
}

fs::path KernelEdidOverride::debugfsFolder() const
{
    // For card0-DP-1: /sys/kernel/debug/dri/0/DP-1.
    return systemPath("OSKAL_DEBUGFS_DIR", "/sys/kernel/debug") / "dri" / std::to_string(connector.card) / kernelName();
}
