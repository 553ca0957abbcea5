#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The keys a system keeps for the monitors of a product, each with its copy
// of the monitor's EDID and the override it puts in front of the EEPROM's
// blocks: Windows' monitor device keys. An interface of the display core,
// as DisplayImpl is, so that the override procedure below both front ends
// works on them without knowing the registry; the Windows back end
// implements it, tests give their own.
class MonitorKeyStore {
public:
    using Bytes = std::vector<std::uint8_t>;

    // One connection a monitor of the product was seen on.
    struct Instance {
        std::wstring name;
        // The system's copy of the monitor's EDID; empty when it keeps none.
        Bytes edid;
        // By block number.
        std::map<unsigned, Bytes> overrideBlocks;
        // The override is one Oskal installed; another tool's is left alone
        // unless the user names it.
        bool ours = false;
    };

    enum class Change {
        done,
        // A removal found no override value to delete.
        nothingThere,
        // The system refused to open the key for a change: nothing changed.
        denied,
        openFailed,
        // The caller's step before the change said no: nothing changed.
        stopped,
        // The change failed part-way: the key may hold part of it.
        changeFailed,
    };
    struct Result {
        Change change;
        // The system's error code for openFailed and changeFailed.
        long code = 0;
    };
    // Runs once the key is open for the change and before anything changes.
    using BeforeChange = std::function<bool()>;

    virtual ~MonitorKeyStore() = default;
    MonitorKeyStore& operator=(const MonitorKeyStore&) = delete;

    // Every product the system keeps keys for.
    virtual std::vector<std::wstring> productIds() const = 0;
    // Every instance of the product, by name; none when the system has not seen it.
    virtual std::vector<Instance> instances(const std::wstring& productId) const = 0;
    // Where the product's keys are, for messages.
    virtual std::wstring productPath(const std::wstring& productId) const = 0;
    virtual std::wstring overridePath(const std::wstring& productId, const std::wstring& instance) const = 0;
    // Makes the override one value per block, "0" first, and leaves no other;
    // ours: it is then Oskal's (another tool's when an override it replaced
    // is put back).
    virtual Result writeOverride(const std::wstring& productId, const std::wstring& instance,
                                 const std::vector<Bytes>& blocks, bool ours, const BeforeChange& beforeChange) = 0;
    // Deletes every value of the override.
    virtual Result removeOverride(const std::wstring& productId, const std::wstring& instance,
                                  const BeforeChange& beforeChange) = 0;

protected:
    MonitorKeyStore() = default;
    MonitorKeyStore(const MonitorKeyStore&) = default;
};
