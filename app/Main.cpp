#include "app/Startup.h"
#include "display/system_drivers/RegistryMonitorKeys.h"
#include "display/system_drivers/VendorBackends.h"

#include <windows.h>

// The program takes no command line and reads no settings.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return runProgram([] { return std::make_unique<VendorBackends>(); }, std::make_shared<RegistryMonitorKeys>());
}
