/*
 * Pairs CoInitializeEx with CoUninitialize over an object's lifetime, turning a library that fails
 * to load into a recorded failure instead of an exception.
 */
#include "winsupport/ComInitialization.h"

#include "winsupport/ComFunctions.h"

ComInitialization::ComInitialization()
{
    try {
        result = ComFunctions::get().coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    } catch (const wchar_t* why) {
        // result keeps E_FAIL, so succeeded() answers false and the destructor uninitialises
        // nothing.
        loadFailure = why;
    }
}

ComInitialization::~ComInitialization()
{
    // Success means the library is loaded, so this raises nothing.
    if (succeeded()) {
        ComFunctions::get().coUninitialize();
    }
}

bool ComInitialization::succeeded() const
{
    return SUCCEEDED(result);
}

const wchar_t* ComInitialization::failure() const
{
    return loadFailure ? loadFailure : L"CoInitializeEx failed.";
}
