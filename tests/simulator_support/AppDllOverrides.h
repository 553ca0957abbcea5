#pragma once

#include <string>
#include <vector>

// Wine's per-program DLL load order, in its registry: what a test sets for
// a program it starts. An empty value hides an installed DLL from that
// program. Wine reads it when the program starts; the overrides of the
// WINEDLLOVERRIDES variable would take precedence, and a started program
// takes that variable from the test's Unix environment, not from its
// Windows one, so the registry is the one way to vary it per program.
class AppDllOverrides {
public:
    struct Override {
        std::wstring dll;
        std::wstring loadOrder;
    };

    AppDllOverrides(std::wstring program, const std::vector<Override>& overrides);
    ~AppDllOverrides();
    AppDllOverrides(const AppDllOverrides&) = delete;
    AppDllOverrides& operator=(const AppDllOverrides&) = delete;

private:
    std::wstring key;
};
