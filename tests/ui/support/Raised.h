#pragma once

#include <functional>
#include <string>

// The text a call raises in the toolkit's way (a const wchar_t*), or an
// empty string when it raises nothing.
inline std::wstring raisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const wchar_t* text) {
        return text;
    }
    return {};
}
