/*
 * Loads setupapi.dll once, lists the present devices of the display adapter setup class, and sends
 * each one a property change through the class installer, stopping at the first that fails. The
 * function table is a function-local static, so the library stays loaded for the process. The
 * device list is destroyed through its own entry point however run returns.
 */
#include "winsupport/DisplayAdapterRestart.h"

#include "winsupport/SystemLibrary.h"

#include <setupapi.h>

#include <memory>

namespace {

// The setup class of display adapters, as Microsoft's "System-Defined Device
// Setup Classes" names it.
constexpr GUID displayClass = {0x4d36e968, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// The entry points of setupapi.dll this needs.
struct SetupFunctions {
    // library is the first member declared, so it is loaded before any entry point is resolved
    // from it.
    SetupFunctions()
        : library(L"setupapi.dll", L"Failed to load setupapi.dll from the system folder.")
        , getClassDevs(library.entry<decltype(&SetupDiGetClassDevsW)>("SetupDiGetClassDevsW"))
        , enumDeviceInfo(library.entry<decltype(&SetupDiEnumDeviceInfo)>("SetupDiEnumDeviceInfo"))
        , setClassInstallParams(
              library.entry<decltype(&SetupDiSetClassInstallParamsW)>("SetupDiSetClassInstallParamsW"))
        , callClassInstaller(library.entry<decltype(&SetupDiCallClassInstaller)>("SetupDiCallClassInstaller"))
        , destroyDeviceInfoList(library.entry<decltype(&SetupDiDestroyDeviceInfoList)>("SetupDiDestroyDeviceInfoList"))
    {
    }

    SystemLibrary library;
    decltype(&SetupDiGetClassDevsW) getClassDevs;
    decltype(&SetupDiEnumDeviceInfo) enumDeviceInfo;
    decltype(&SetupDiSetClassInstallParamsW) setClassInstallParams;
    decltype(&SetupDiCallClassInstaller) callClassInstaller;
    decltype(&SetupDiDestroyDeviceInfoList) destroyDeviceInfoList;
};

const SetupFunctions& setupFunctions()
{
    // A load that raises leaves this unmade, so the next run tries again.
    static const SetupFunctions functions;
    return functions;
}

DWORD propertyChange(const SetupFunctions& setup, HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    // The parameters must be set on the device before the installer is called; cbSize is the
    // header's own size, while the whole structure's size goes to the set call.
    SP_PROPCHANGE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = DICS_PROPCHANGE;
    params.Scope = DICS_FLAG_GLOBAL;
    if (!setup.setClassInstallParams(devices, &device, &params.ClassInstallHeader, sizeof params)
        || !setup.callClassInstaller(DIF_PROPERTYCHANGE, devices, &device)) {
        return GetLastError();
    }
    return ERROR_SUCCESS;
}

} // namespace

DWORD DisplayAdapterRestart::run()
{
    const SetupFunctions& setup = setupFunctions();
    const HDEVINFO found = setup.getClassDevs(&displayClass, nullptr, nullptr, DIGCF_PRESENT);
    if (found == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    const std::unique_ptr<void, decltype(setup.destroyDeviceInfoList)> devices(found, setup.destroyDeviceInfoList);
    // Starts as ERROR_NO_MORE_ITEMS, which run returns unchanged when the list holds no adapter.
    DWORD status = ERROR_NO_MORE_ITEMS;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    // The loop ends when enumeration fails, whether at the end of the list or on another error;
    // the two are not told apart.
    for (DWORD index = 0; setup.enumDeviceInfo(found, index, &device); ++index) {
        status = propertyChange(setup, found, device);
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    return status;
}
