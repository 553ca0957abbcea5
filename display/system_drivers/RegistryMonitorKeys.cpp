/*
 * Serves the monitor key store from the registry by passing calls to MonitorDeviceKeys and turning
 * Win32 status codes into MonitorKeyStore results. Writing and removing an override both open the
 * key first, then ask beforeChange, and only then change the registry. So a failed open or a
 * stopped caller leaves every value as it was.
 */
#include "display/system_drivers/RegistryMonitorKeys.h"

#include "winsupport/MonitorDeviceKeys.h"

namespace {

using Change = MonitorKeyStore::Change;
using Result = MonitorKeyStore::Result;

// Success is done. When the key is only opened, not created, a missing key is also done, with the
// handle left empty for the caller to check. Access denied becomes denied and any other status
// openFailed, and the status is kept.
Result opened(LONG status, bool create)
{
    if (status == ERROR_SUCCESS || (!create && status == ERROR_FILE_NOT_FOUND)) {
        return {Change::done};
    }
    return {status == ERROR_ACCESS_DENIED ? Change::denied : Change::openFailed, status};
}

// Any failed change becomes changeFailed and carries the Win32 status.
Result changed(LONG status)
{
    return status == ERROR_SUCCESS ? Result{Change::done} : Result{Change::changeFailed, status};
}

} // namespace

std::vector<std::wstring> RegistryMonitorKeys::productIds() const
{
    return MonitorDeviceKeys::productIds();
}

std::vector<MonitorKeyStore::Instance> RegistryMonitorKeys::instances(const std::wstring& productId) const
{
    std::vector<Instance> found;
    // The instances come from a temporary vector, so their strings and blocks are moved rather
    // than copied.
    for (MonitorDeviceKeys::Instance& instance : MonitorDeviceKeys::find(productId)) {
        found.push_back(
            {std::move(instance.name), std::move(instance.edid), std::move(instance.overrideBlocks), instance.marked});
    }
    return found;
}

std::wstring RegistryMonitorKeys::productPath(const std::wstring& productId) const
{
    return MonitorDeviceKeys::productPath(productId);
}

std::wstring RegistryMonitorKeys::overridePath(const std::wstring& productId, const std::wstring& instance) const
{
    return MonitorDeviceKeys::overridePath(productId, instance);
}

Result RegistryMonitorKeys::writeOverride(const std::wstring& productId, const std::wstring& instance,
                                          const std::vector<Bytes>& blocks, bool ours, const BeforeChange& beforeChange)
{
    RegistryKey key;
    if (const Result open = opened(MonitorDeviceKeys::openOverride(productId, instance, true, key), true);
        open.change != Change::done) {
        return open;
    }
    // The caller can still stop here, once the key is known to open and before any value changes.
    if (!beforeChange()) {
        return {Change::stopped};
    }
    // Marked first: a write of Oskal's that fails part-way leaves an
    // override that removing Oskal's overrides still takes away.
    if (const LONG status = MonitorDeviceKeys::mark(productId, instance, ours); status != ERROR_SUCCESS) {
        return changed(status);
    }
    return changed(MonitorDeviceKeys::writeBlocks(key, blocks));
}

Result RegistryMonitorKeys::removeOverride(const std::wstring& productId, const std::wstring& instance,
                                           const BeforeChange& beforeChange)
{
    RegistryKey key;
    if (const Result open = opened(MonitorDeviceKeys::openOverride(productId, instance, false, key), false);
        open.change != Change::done) {
        return open;
    }
    // No handle means the key was missing, which opened() reported as done. A key with no values
    // holds no override. Either way nothing is removed and beforeChange is never asked.
    if (!key.handle() || key.valueNames().empty()) {
        return {Change::nothingThere};
    }
    if (!beforeChange()) {
        return {Change::stopped};
    }
    if (const LONG status = MonitorDeviceKeys::removeBlocks(key); status != ERROR_SUCCESS) {
        return changed(status);
    }
    // The mark is cleared only after the blocks are gone, so a removal that fails part-way leaves
    // the instance marked.
    return changed(MonitorDeviceKeys::mark(productId, instance, false));
}
