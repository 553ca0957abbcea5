#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

// The program under test, started as a second process in a folder of the
// test's, with this process's environment. Ends it if it still runs when
// the object goes, so that a failed test leaves nothing behind.
class ProgramProcess {
public:
    // Check started() for the result.
    ProgramProcess(const std::filesystem::path& program, const std::filesystem::path& folder);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const;
    DWORD id() const;
    HANDLE handle() const;
    // The exit code, or nullopt if the process still runs after timeout
    // milliseconds.
    std::optional<DWORD> waitForExit(DWORD timeout) const;

private:
    PROCESS_INFORMATION info{};
};
