#include "winsupport/ComInitialization.h"

#include <objbase.h>

ComInitialization::ComInitialization()
    : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
{
}

ComInitialization::~ComInitialization()
{
    if (succeeded()) {
        CoUninitialize();
    }
}

bool ComInitialization::succeeded() const
{
    return SUCCEEDED(result);
}
