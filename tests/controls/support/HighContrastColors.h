#pragma once

#include <windows.h>

#include <vector>

// Windows 10's "High Contrast Black" colours in place of the session's for
// the lifetime of the object: the colours the system-colour theme is made
// for. Every window of the session is told of both changes.
class HighContrastColors {
public:
    HighContrastColors();
    HighContrastColors(const HighContrastColors&) = delete;
    HighContrastColors& operator=(const HighContrastColors&) = delete;
    ~HighContrastColors();

private:
    std::vector<int> indices;
    std::vector<COLORREF> saved;
};
