#pragma once

#include <windows.h>

// A CBT hook on this thread for the lifetime of the object, through which
// the scripts see their dialogs and boxes come up.
class CbtHook {
public:
    // Fails the running test (and hooks nothing) when the system refuses
    // the hook.
    explicit CbtHook(HOOKPROC procedure);
    CbtHook(const CbtHook&) = delete;
    CbtHook& operator=(const CbtHook&) = delete;
    ~CbtHook();

private:
    HHOOK hook = nullptr;
};
