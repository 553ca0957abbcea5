#include "winsupport/CoTaskMemString.h"

#include <objbase.h>

CoTaskMemString::~CoTaskMemString()
{
    if (text) {
        CoTaskMemFree(text);
    }
}

wchar_t** CoTaskMemString::put()
{
    return &text;
}

const wchar_t* CoTaskMemString::get() const
{
    return text;
}
