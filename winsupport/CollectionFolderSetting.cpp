/*
 * Reads and writes one REG_SZ value under a key of HKEY_CURRENT_USER. load sizes the value first
 * and then reads it, and save creates the key when it is missing and writes the text with its
 * terminator.
 */
#include "winsupport/CollectionFolderSetting.h"

#include "winsupport/RegistryKey.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace {

constexpr wchar_t valueName[] = L"CollectionFolder";

}

CollectionFolderSetting::CollectionFolderSetting(std::wstring keyPath)
    : key(std::move(keyPath))
{
}

std::optional<std::wstring> CollectionFolderSetting::load() const
{
    DWORD size = 0;
    // The first call only asks for the size in bytes, terminator included; less than one character
    // leaves nothing to load.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), valueName, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS
        || size < sizeof(wchar_t)) {
        return std::nullopt;
    }
    std::vector<wchar_t> text(size / sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), valueName, RRF_RT_REG_SZ, nullptr, text.data(), &size)
        != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text.data());
}

void CollectionFolderSetting::save(const std::wstring& folder) const
{
    RegistryKey opened;
    // The byte count takes the terminating null too: a folder of 4 characters writes 10 bytes.
    const auto bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
    if (RegistryKey::create(HKEY_CURRENT_USER, key, KEY_SET_VALUE, opened) != ERROR_SUCCESS
        || RegSetValueExW(opened.handle(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()), bytes)
            != ERROR_SUCCESS) {
        throw L"Failed to remember the collection's folder.";
    }
}
