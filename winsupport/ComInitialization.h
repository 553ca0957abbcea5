#pragma once

#include <windows.h>

// COM on the calling thread for the holder's lifetime: initialised as a
// single-threaded apartment, as the shell's dialogs need, and uninitialised
// again only when the initialisation succeeded (an already initialised
// thread counts as success: each success needs its own uninitialisation).
class ComInitialization {
public:
    ComInitialization();
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization();

    bool succeeded() const;

private:
    HRESULT result;
};
