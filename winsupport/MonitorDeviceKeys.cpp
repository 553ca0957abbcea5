/*
 * Reads and edits the monitor keys under HKLM's Enum\DISPLAY. It lists products and, for each
 * instance, gathers the system's EDID, the marker and the numbered override blocks. It also
 * writes, prunes or clears the block values and sets or clears the marker. Every path starts from
 * the same displayEnum prefix, so productPath and overridePath name the keys the other functions
 * open. Reads that fail give empty results, and writes return the first code that is not
 * ERROR_SUCCESS, keeping what was already done.
 */
#include "winsupport/MonitorDeviceKeys.h"

#include <algorithm>

namespace {

const std::wstring displayEnum = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\";
const std::wstring overrideKey = L"\\Device Parameters\\EDID_OVERRIDE";
const std::wstring markerName = L"OskalOverride";

std::wstring parametersPath(const std::wstring& productId, const std::wstring& instance)
{
    return displayEnum + productId + L"\\" + instance + L"\\Device Parameters";
}

// Block numbers are small decimal numbers; other names are not blocks.
bool blockNumber(const std::wstring& name, unsigned& number)
{
    // At most three digits, so stoul cannot overflow or throw: "007" is block 7, while "1000" and
    // "-1" are no block.
    if (name.empty() || name.size() > 3
        || !std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return false;
    }
    number = static_cast<unsigned>(std::stoul(name));
    return true;
}

std::map<unsigned, MonitorDeviceKeys::Bytes> readBlocks(const std::wstring& productId, const std::wstring& instance)
{
    std::map<unsigned, MonitorDeviceKeys::Bytes> blocks;
    RegistryKey key;
    if (RegistryKey::open(HKEY_LOCAL_MACHINE, parametersPath(productId, instance) + L"\\EDID_OVERRIDE", KEY_READ, key)
        != ERROR_SUCCESS) {
        return blocks;
    }
    for (const std::wstring& name : key.valueNames()) {
        unsigned number = 0;
        MonitorDeviceKeys::Bytes bytes;
        // A numbered value that is not binary or cannot be read is skipped; "07" and "7" both land
        // on block 7, and the one listed later wins.
        if (blockNumber(name, number) && key.binaryValue(name, bytes)) {
            blocks[number] = bytes;
        }
    }
    return blocks;
}

} // namespace

std::wstring MonitorDeviceKeys::productPath(const std::wstring& productId)
{
    return L"HKLM\\" + displayEnum + productId;
}

std::wstring MonitorDeviceKeys::overridePath(const std::wstring& productId, const std::wstring& instance)
{
    return productPath(productId) + L"\\" + instance + overrideKey;
}

std::vector<std::wstring> MonitorDeviceKeys::productIds()
{
    RegistryKey display;
    if (RegistryKey::open(HKEY_LOCAL_MACHINE, displayEnum, KEY_READ, display) != ERROR_SUCCESS) {
        return {};
    }
    std::vector<std::wstring> names = display.subkeyNames();
    std::ranges::sort(names);
    return names;
}

std::vector<MonitorDeviceKeys::Instance> MonitorDeviceKeys::find(const std::wstring& productId)
{
    std::vector<Instance> instances;
    RegistryKey product;
    if (RegistryKey::open(HKEY_LOCAL_MACHINE, displayEnum + productId, KEY_READ, product) != ERROR_SUCCESS) {
        return instances;
    }
    // An instance whose Device Parameters cannot be opened stays listed, with an empty EDID and no
    // marker.
    for (const std::wstring& name : product.subkeyNames()) {
        Instance instance{name, {}, readBlocks(productId, name)};
        RegistryKey parameters;
        if (RegistryKey::open(HKEY_LOCAL_MACHINE, parametersPath(productId, name), KEY_READ, parameters)
            == ERROR_SUCCESS) {
            parameters.binaryValue(L"EDID", instance.edid);
            const std::vector<std::wstring> values = parameters.valueNames();
            instance.marked = std::ranges::find(values, markerName) != values.end();
        }
        instances.push_back(std::move(instance));
    }
    // Sorted by name, so a product's instances come out in one fixed order.
    std::ranges::sort(instances, {}, &Instance::name);
    return instances;
}

LONG MonitorDeviceKeys::openOverride(const std::wstring& productId, const std::wstring& instance, bool create,
                                     RegistryKey& key)
{
    const std::wstring path = parametersPath(productId, instance) + L"\\EDID_OVERRIDE";
    // Query access lets writeBlocks and removeBlocks list the values, and set access lets them
    // write or delete them.
    const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE;
    return create ? RegistryKey::create(HKEY_LOCAL_MACHINE, path, access, key)
                  : RegistryKey::open(HKEY_LOCAL_MACHINE, path, access, key);
}

LONG MonitorDeviceKeys::writeBlocks(const RegistryKey& key, const std::vector<Bytes>& blocks)
{
    // Writing comes before pruning, so a failure part-way leaves the earlier blocks new and every
    // old value still present.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (const LONG status = key.setBinaryValue(std::to_wstring(i), blocks[i]); status != ERROR_SUCCESS) {
            return status;
        }
    }
    for (const std::wstring& name : key.valueNames()) {
        unsigned number = 0;
        // A value goes when it is no block name, numbers a block past the new count, or spells a
        // number another way: with two blocks, "0" and "1" stay, while "2", "01" and "EDID" go.
        if (!blockNumber(name, number) || number >= blocks.size() || name != std::to_wstring(number)) {
            if (const LONG status = key.deleteValue(name); status != ERROR_SUCCESS) {
                return status;
            }
        }
    }
    return ERROR_SUCCESS;
}

LONG MonitorDeviceKeys::removeBlocks(const RegistryKey& key)
{
    // Every value goes, block or not; the key itself stays.
    for (const std::wstring& name : key.valueNames()) {
        if (const LONG status = key.deleteValue(name); status != ERROR_SUCCESS) {
            return status;
        }
    }
    return ERROR_SUCCESS;
}

LONG MonitorDeviceKeys::mark(const std::wstring& productId, const std::wstring& instance, bool marked)
{
    RegistryKey parameters;
    if (const LONG status =
            RegistryKey::open(HKEY_LOCAL_MACHINE, parametersPath(productId, instance), KEY_SET_VALUE, parameters);
        status != ERROR_SUCCESS) {
        return status;
    }
    // The marker's data is 1; find only checks whether the value exists.
    if (marked) {
        return parameters.setDwordValue(markerName, 1);
    }
    const LONG status = parameters.deleteValue(markerName);
    // A missing marker already means unmarked, so clearing it succeeds.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}
