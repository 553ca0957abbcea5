#pragma once

#include <windows.h>

// COM on the calling thread for the holder's lifetime: initialised as a
// single-threaded apartment, as the shell's dialogs need, and uninitialised
// again only when the initialisation succeeded (an already initialised
// thread counts as success: each success needs its own uninitialisation).
class ComInitialization {
public:
    // Raises nothing, since holders are made before the steps that report
    // failures run: a library that does not load counts as a failure.
    ComInitialization();
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization();

    bool succeeded() const;
    // Why it did not succeed: "CoInitializeEx failed.", or what loading
    // ole32.dll raised.
    const wchar_t* failure() const;

private:
    const wchar_t* loadFailure = nullptr;
    HRESULT result = E_FAIL;
};
