/*
 * Helpers for window tests: per-test unique class names, draining this thread's message queue, a
 * screenshot folder beside the executable, and synthetic keystrokes.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

std::wstring uniqueClassName()
{
    // Counts across the whole process, so a second class made in the same test gets suffix .2.
    static int next = 0;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("OskalTest.") + test->test_suite_name() + "." + test->name();
    std::wstring wide(name.begin(), name.end());
    return wide + L"." + std::to_wstring(++next);
}

void pumpMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring screenshotFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // Keeps the folder with its trailing separator and drops the executable's file name.
    path.resize(path.find_last_of(L"\\/") + 1);
    path += L"screenshots";
    // When the folder already exists this call fails, and that result is ignored.
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

void typeKeys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    std::vector<INPUT> inputs;
    for (const auto& [key, down] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
