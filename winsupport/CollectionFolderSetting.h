#pragma once

#include <optional>
#include <string>

// The EDID collection's folder the window searched last, kept as the value
// CollectionFolder of a key below HKEY_CURRENT_USER, so that the factory
// EDID lookup asks for it only once.
class CollectionFolderSetting {
public:
    // keyPath below HKEY_CURRENT_USER; a test names a key of its own.
    explicit CollectionFolderSetting(std::wstring keyPath = L"Software\\Oskal");

    // Nothing when no folder was kept, or the value is not a text.
    std::optional<std::wstring> load() const;
    // Raises "Failed to remember the collection's folder." when the key
    // cannot be made or written.
    void save(const std::wstring& folder) const;

private:
    std::wstring key;
};
