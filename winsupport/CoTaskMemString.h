#pragma once

#include <windows.h>

// A wide string that a COM call allocated for its caller, freed with
// CoTaskMemFree when it goes.
class CoTaskMemString {
public:
    CoTaskMemString() = default;
    CoTaskMemString(const CoTaskMemString&) = delete;
    CoTaskMemString& operator=(const CoTaskMemString&) = delete;
    ~CoTaskMemString();

    // Where the allocating call puts the string; only for an empty holder.
    // Loads ole32.dll first, so that the string can be freed; raises what
    // loading it raises.
    wchar_t** put();
    const wchar_t* get() const;

private:
    wchar_t* text = nullptr;
};
