/*
 * Writes a Wine per-program DllOverrides key into the current user's registry on construction and
 * deletes the whole program key on destruction. Failed registry calls are reported as non-fatal
 * test failures, and construction goes on.
 */
#include "simulator_support/AppDllOverrides.h"

#include <gtest/gtest.h>

#include <windows.h>

AppDllOverrides::AppDllOverrides(std::wstring program, const std::vector<Override>& overrides)
    : key(L"Software\\Wine\\AppDefaults\\" + program)
{
    HKEY dllOverrides = nullptr;
    const std::wstring subkey = key + L"\\DllOverrides";
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &dllOverrides,
                              nullptr),
              ERROR_SUCCESS);
    for (const Override& entry : overrides) {
        // The size counts the terminating null: "native" gives (6 + 1) × 2 = 14 bytes, and an
        // empty load order gives 2 bytes, just the terminator.
        const auto bytes = static_cast<DWORD>((entry.loadOrder.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(RegSetValueExW(dllOverrides, entry.dll.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(entry.loadOrder.c_str()), bytes),
                  ERROR_SUCCESS);
    }
    RegCloseKey(dllOverrides);
}

AppDllOverrides::~AppDllOverrides()
{
    // Removes the program's whole key, DllOverrides subkey included.
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}
