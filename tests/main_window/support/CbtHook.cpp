/*
 * Installs a WH_CBT hook on the calling thread for the object's lifetime, and removes it only if
 * installation succeeded.
 */
#include "CbtHook.h"

#include <gtest/gtest.h>

CbtHook::CbtHook(HOOKPROC procedure)
    : hook(SetWindowsHookExW(WH_CBT, procedure, nullptr, GetCurrentThreadId()))
{
    EXPECT_NE(hook, nullptr) << "SetWindowsHookExW failed";
}

CbtHook::~CbtHook()
{
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
}
