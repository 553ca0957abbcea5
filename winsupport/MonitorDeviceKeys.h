#pragma once

#include "winsupport/RegistryKey.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The device keys Windows keeps under Enum\DISPLAY\<product ID> for the
// monitors of one product: an instance for each connection a monitor of it
// was seen on, whose Device Parameters hold the system's copy of the EEPROM
// (EDID) and the override the monitor driver puts in front of it
// (EDID_OVERRIDE: one REG_BINARY value per 128-byte block, named by the
// block's number; the blocks it does not name still come from the EEPROM).
// Beside EDID_OVERRIDE, Device Parameters holds OskalOverride (a REG_DWORD)
// while the override there is one Oskal installed: the override key itself
// takes only block values, and another tool's override must be told apart
// from Oskal's so that removing every override of Oskal's leaves it.
class MonitorDeviceKeys {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct Instance {
        std::wstring name;
        // The system's copy; empty when the key holds none.
        Bytes edid;
        // By block number.
        std::map<unsigned, Bytes> overrideBlocks;
        // The OskalOverride value is there.
        bool marked = false;
    };

    // Every product Windows has seen a monitor of.
    static std::vector<std::wstring> productIds();

    // HKLM's path of the product's key, for messages.
    static std::wstring productPath(const std::wstring& productId);
    // HKLM's path of the instance's override key, for messages.
    static std::wstring overridePath(const std::wstring& productId, const std::wstring& instance);
    // Every instance of the product, by name; none when Windows has not seen it.
    static std::vector<Instance> find(const std::wstring& productId);
    // The instance's override key, open for reading and writing and made when
    // create asks for it and it is missing. The system's code when it cannot
    // be: ERROR_ACCESS_DENIED without an administrator's rights, then before
    // anything changed; ERROR_FILE_NOT_FOUND when it is missing.
    static LONG openOverride(const std::wstring& productId, const std::wstring& instance, bool create,
                             RegistryKey& key);
    // One value per block, "0" first, and no other value left behind.
    static LONG writeBlocks(const RegistryKey& key, const std::vector<Bytes>& blocks);
    // Deletes every value of the override key.
    static LONG removeBlocks(const RegistryKey& key);
    // Writes the OskalOverride value, or deletes it (missing is no failure).
    static LONG mark(const std::wstring& productId, const std::wstring& instance, bool marked);
};
