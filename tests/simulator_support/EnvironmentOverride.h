#pragma once

#include <optional>
#include <string>

// Sets a variable of this process's environment, which child processes and
// the simulated libraries read, and puts the previous value back when it
// goes out of scope.
class EnvironmentOverride {
public:
    // A null value removes the variable.
    EnvironmentOverride(const wchar_t* name, const wchar_t* value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::wstring variable;
    std::optional<std::wstring> previous;
};
