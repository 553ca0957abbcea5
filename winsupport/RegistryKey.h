#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// An open registry key, closed when its owner goes. Failures come back as
// the system's error codes (ERROR_SUCCESS, ERROR_ACCESS_DENIED, ...), since
// the caller words them: a refusal for want of rights is the user's to fix.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // An existing key below parent.
    static LONG open(HKEY parent, const std::wstring& path, REGSAM access, RegistryKey& key);
    // The key below parent, made when it is missing.
    static LONG create(HKEY parent, const std::wstring& path, REGSAM access, RegistryKey& key);

    HKEY handle() const;
    std::vector<std::wstring> subkeyNames() const;
    std::vector<std::wstring> valueNames() const;
    // False when the value is missing or not REG_BINARY.
    bool binaryValue(const std::wstring& name, std::vector<std::uint8_t>& bytes) const;
    LONG setBinaryValue(const std::wstring& name, const std::vector<std::uint8_t>& bytes) const;
    LONG setDwordValue(const std::wstring& name, DWORD value) const;
    LONG deleteValue(const std::wstring& name) const;

private:
    void close();

    HKEY key = nullptr;
};
