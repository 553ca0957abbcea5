#pragma once

#include "display/MonitorKeyStore.h"

// The monitor device keys in the registry (Enum\DISPLAY under HKLM's
// CurrentControlSet), through winsupport's MonitorDeviceKeys. Changes need an
// administrator; without the rights they are denied before anything changes.
class RegistryMonitorKeys : public MonitorKeyStore {
public:
    RegistryMonitorKeys() = default;

    std::vector<std::wstring> productIds() const override;
    std::vector<Instance> instances(const std::wstring& productId) const override;
    std::wstring productPath(const std::wstring& productId) const override;
    std::wstring overridePath(const std::wstring& productId, const std::wstring& instance) const override;
    Result writeOverride(const std::wstring& productId, const std::wstring& instance, const std::vector<Bytes>& blocks,
                         bool ours, const BeforeChange& beforeChange) override;
    Result removeOverride(const std::wstring& productId, const std::wstring& instance,
                          const BeforeChange& beforeChange) override;
};
