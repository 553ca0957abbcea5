/*
 * Starts the program as a child process and keeps its PROCESS_INFORMATION, whose process handle
 * doubles as the "started" flag. The destructor checks for an exit without waiting, ends a process
 * that still runs with code 255, waits a bounded time for that, and only then closes both handles.
 */
#include "ProgramProcess.h"

#include <string>

namespace {

constexpr DWORD terminateWait = 30 * 1000;

}

ProgramProcess::ProgramProcess(const std::filesystem::path& program, const std::filesystem::path& folder)
{
    // The quoted path becomes the first argument even when it holds spaces; CreateProcessW may
    // write into this buffer, hence a mutable string.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info)) {
        // Zeroed so that started() reports false and the destructor skips every handle.
        info = {};
    }
}

ProgramProcess::~ProgramProcess()
{
    if (!started()) {
        return;
    }
    // A zero timeout only polls, so a process that has already ended is not terminated.
    if (!waitForExit(0)) {
        TerminateProcess(info.hProcess, 255);
        WaitForSingleObject(info.hProcess, terminateWait);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

bool ProgramProcess::started() const
{
    return info.hProcess != nullptr;
}

DWORD ProgramProcess::id() const
{
    return info.dwProcessId;
}

HANDLE ProgramProcess::handle() const
{
    return info.hProcess;
}

std::optional<DWORD> ProgramProcess::waitForExit(DWORD timeout) const
{
    DWORD code = 0;
    if (WaitForSingleObject(info.hProcess, timeout) != WAIT_OBJECT_0 || !GetExitCodeProcess(info.hProcess, &code)) {
        return std::nullopt;
    }
    return code;
}
