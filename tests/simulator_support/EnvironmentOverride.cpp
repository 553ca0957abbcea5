/*
 * Records a variable's previous value, sets the new value, and on destruction puts back the
 * previous value or removes the variable.
 */
#include "simulator_support/EnvironmentOverride.h"

#include <windows.h>

EnvironmentOverride::EnvironmentOverride(const wchar_t* name, const wchar_t* value)
    : variable(name)
{
    // Asked with no buffer, the call returns the size needed including the null, or 0 when the
    // variable is unset; in that case previous stays empty and the destructor removes the
    // variable.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size > 0) {
        std::wstring text(size, L'\0');
        // The second call returns the length without the null, which drops the extra character.
        text.resize(GetEnvironmentVariableW(name, text.data(), size));
        previous = text;
    }
    SetEnvironmentVariableW(name, value);
}

EnvironmentOverride::~EnvironmentOverride()
{
    SetEnvironmentVariableW(variable.c_str(), previous ? previous->c_str() : nullptr);
}
