#include "display/linux/KernelEdidOverride.h"

#include "data/files/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

fs::path systemPath(const char* variable, const char* standard)
{
    const char* value = std::getenv(variable);
    return value && *value ? fs::path(value) : fs::path(standard);
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const fs::path& path, const char* mode)
{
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
    errno = 0;
    if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) {
        return errno ? errno : EIO;
    }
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
    while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        read.insert(read.end(), chunk, chunk + count);
    }
    if (std::ferror(file.get())) {
        return errno ? errno : EIO;
    }
    bytes = std::move(read);
    return 0;
}

std::string text(const KernelEdidOverride::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// An entry of edid_firmware is "<connector>:<file>", or a file alone for
// every connector.
bool appliesTo(const std::string& entry, const std::string& connector)
{
    const std::size_t colon = entry.find(':');
    return colon == std::string::npos || entry.substr(0, colon) == connector;
}

std::optional<std::string> firmwareEntry(const std::string& word, const std::string& connector)
{
    // drm_kms_helper held the parameter before Linux 4.15.
    for (const std::string prefix : {"drm.edid_firmware=", "drm_kms_helper.edid_firmware="}) {
        if (!word.starts_with(prefix)) {
            continue;
        }
        std::stringstream entries(word.substr(prefix.size()));
        std::string entry;
        while (std::getline(entries, entry, ',')) {
            if (appliesTo(entry, connector)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

} // namespace

KernelEdidOverride::KernelEdidOverride(DrmConnector drmConnector)
    : connector(std::move(drmConnector))
{
}

std::string KernelEdidOverride::kernelName() const
{
    const std::size_t dash = connector.name.find('-');
    return dash == std::string::npos ? connector.name : connector.name.substr(dash + 1);
}

KernelEdidOverride::Bytes KernelEdidOverride::kernelEdid() const
{
    Bytes bytes;
    readWhole(fs::path("/sys/class/drm") / connector.name / "edid", bytes);
    return bytes;
}

int KernelEdidOverride::readOverride(Bytes& bytes) const
{
    return readWhole(debugfsFolder() / "edid_override", bytes);
}

std::optional<std::string> KernelEdidOverride::bootFirmware() const
{
    std::ifstream in(systemPath("OSKAL_PROC_CMDLINE", "/proc/cmdline"));
    std::string word;
    while (in >> word) {
        if (auto entry = firmwareEntry(word, kernelName())) {
            return entry;
        }
    }
    return std::nullopt;
}

fs::path KernelEdidOverride::firmwareFile() const
{
    return systemPath("OSKAL_FIRMWARE_DIR", "/lib/firmware") / "edid" / ("oskal-" + kernelName() + ".bin");
}

std::string KernelEdidOverride::kernelParameter() const
{
    return "drm.edid_firmware=" + kernelName() + ":edid/" + firmwareFile().filename().string();
}

int KernelEdidOverride::installFirmware(const Bytes& bytes) const
{
    std::error_code error;
    fs::create_directories(firmwareFile().parent_path(), error);
    if (error) {
        return error.value();
    }
    errno = 0;
    if (!FileAccess::replaceFile(firmwareFile().wstring(), text(bytes))) {
        return errno ? errno : EIO;
    }
    return 0;
}

int KernelEdidOverride::removeFirmware() const
{
    std::error_code error;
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
    return fs::exists(debugfsFolder() / "trigger_hotplug", error);
}

int KernelEdidOverride::triggerHotplug() const
{
    return writeWhole(debugfsFolder() / "trigger_hotplug", "1");
}

fs::path KernelEdidOverride::debugfsFolder() const
{
    return systemPath("OSKAL_DEBUGFS_DIR", "/sys/kernel/debug") / "dri" / std::to_string(connector.card) / kernelName();
}
