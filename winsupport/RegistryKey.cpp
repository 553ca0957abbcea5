/*
 * Owns one registry key handle alone: open or create fills it, a move hands it over and empties
 * the source, and the destructor or a later successful open closes it. The queries and writes act
 * on that handle and return the system status, except the name lists and binaryValue.
 */
#include "winsupport/RegistryKey.h"

#include <utility>

namespace {

// Registry key names end at 255 characters and value names at 16383.
constexpr DWORD longestKeyName = 256;
constexpr DWORD longestValueName = 16384;

// RegEnumKeyExW and RegEnumValueW name one entry of the key per index, and
// fail past the last.
template <class Enumerate>
std::vector<std::wstring> entryNames(HKEY key, DWORD longest, Enumerate enumerate)
{
    std::vector<std::wstring> names;
    std::wstring name(longest, L'\0');
    for (DWORD index = 0;; ++index) {
        // Reset each round, since the call writes back the name's length without its terminator;
        // for subkeys "A" then "Bc" it gives 1, then 2, and index 2 fails, leaving two names.
        DWORD length = longest;
        if (enumerate(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            // Any failure ends the list, so an error midway returns the names read so far.
            return names;
        }
        names.emplace_back(name.data(), length);
    }
}

} // namespace

RegistryKey::~RegistryKey()
{
    close();
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : key(std::exchange(other.key, nullptr))
{
}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    if (this != &other) {
        close();
        key = std::exchange(other.key, nullptr);
    }
    return *this;
}

void RegistryKey::close()
{
    if (key) {
        RegCloseKey(key);
        key = nullptr;
    }
}

LONG RegistryKey::open(HKEY parent, const std::wstring& path, REGSAM access, RegistryKey& key)
{
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExW(parent, path.c_str(), 0, access, &opened);
    // On failure the target keeps the handle it already had; on success that one is closed before
    // the new one replaces it.
    if (status == ERROR_SUCCESS) {
        key.close();
        key.key = opened;
    }
    return status;
}

LONG RegistryKey::create(HKEY parent, const std::wstring& path, REGSAM access, RegistryKey& key)
{
    HKEY created = nullptr;
    const LONG status =
        RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &created, nullptr);
    if (status == ERROR_SUCCESS) {
        key.close();
        key.key = created;
    }
    return status;
}

HKEY RegistryKey::handle() const
{
    return key;
}

std::vector<std::wstring> RegistryKey::subkeyNames() const
{
    return entryNames(key, longestKeyName, RegEnumKeyExW);
}

std::vector<std::wstring> RegistryKey::valueNames() const
{
    return entryNames(key, longestValueName, RegEnumValueW);
}

bool RegistryKey::binaryValue(const std::wstring& name, std::vector<std::uint8_t>& bytes) const
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) {
        return false;
    }
    std::vector<std::uint8_t> read(size);
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, read.data(), &size) != ERROR_SUCCESS
        || type != REG_BINARY) {
        return false;
    }
    // The value can change between the two calls: a shorter one shrinks size here, and a longer
    // one makes the second call fail.
    read.resize(size);
    // bytes is only replaced on success; every false leaves it as it was.
    bytes = std::move(read);
    return true;
}

LONG RegistryKey::setBinaryValue(const std::wstring& name, const std::vector<std::uint8_t>& bytes) const
{
    return RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

LONG RegistryKey::setDwordValue(const std::wstring& name, DWORD value) const
{
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG RegistryKey::deleteValue(const std::wstring& name) const
{
    return RegDeleteValueW(key, name.c_str());
}
