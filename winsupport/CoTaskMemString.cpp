#include "winsupport/CoTaskMemString.h"

#include "winsupport/ComFunctions.h"

CoTaskMemString::~CoTaskMemString()
{
    // A string was handed out only after put() loaded the library, so
    // this raises nothing.
    if (text) {
        ComFunctions::get().coTaskMemFree(text);
    }
}

wchar_t** CoTaskMemString::put()
{
    ComFunctions::get();
    return &text;
}

const wchar_t* CoTaskMemString::get() const
{
    return text;
}
