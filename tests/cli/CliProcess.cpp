#include "CliProcess.h"
#include "support/TestFiles.h"

#include "simulator_support/ProgramFromEnvironment.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// A 32-bit tool under an emulator may take minutes to start.
constexpr DWORD timeoutMs = 300000;

// Closes a handle when the test is done with it, however it ends.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE owned)
        : handle(owned)
    {
    }
    ~OwnedHandle()
    {
        if (handle && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const
    {
        return handle;
    }

private:
    HANDLE handle;
};

HANDLE inheritableFile(const std::filesystem::path& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The child's streams are in text mode and end lines in CR LF.
std::string contents(const std::filesystem::path& path)
{
    std::string lines = TestFiles::readText(path);
    std::erase(lines, '\r');
    return lines;
}

// This build's tool, or the one the runner names: the i686 build's, run
// from this x86_64 test so that only the tool runs under an emulator.
std::wstring program()
{
    const std::filesystem::path named = programFromEnvironment("OSKAL_CLI_PROGRAM");
    return named.empty() ? std::wstring(OSKAL_CLI_PATH) : named.wstring();
}

std::wstring commandLine(const std::vector<std::wstring>& words)
{
    std::wstring line = L"\"" + program() + L"\"";
    for (const std::wstring& word : words) {
        line += L" \"" + word + L"\"";
    }
    return line;
}

} // namespace

CliProcess CliProcess::run(const std::vector<std::wstring>& words)
{
    CliProcess result;
    // Files of their own for every run: Wine may let the last run's handles
    // go a little after its process has ended.
    static int runs = 0;
    const std::string run = std::to_string(++runs);
    const auto outPath = std::filesystem::current_path() / ("cli-out-" + run + ".txt");
    const auto errPath = std::filesystem::current_path() / ("cli-err-" + run + ".txt");
    {
        const OwnedHandle out(inheritableFile(outPath));
        const OwnedHandle err(inheritableFile(errPath));
        if (out.get() == INVALID_HANDLE_VALUE || err.get() == INVALID_HANDLE_VALUE) {
            return result;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION info{};
        std::wstring line = commandLine(words);
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                            &info)) {
            return result;
        }
        const OwnedHandle process(info.hProcess);
        const OwnedHandle thread(info.hThread);
        DWORD code = 0;
        if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), INFINITE);
        } else if (GetExitCodeProcess(process.get(), &code)) {
            result.exitCode = static_cast<long>(code);
        }
    }
    result.out = contents(outPath);
    result.err = contents(errPath);
    // The files are the run's and are read: a test started from the source
    // tree leaves none there. One that Wine still holds open stays behind
    // under its own name, which no later run reuses.
    std::error_code ignored;
    std::filesystem::remove(outPath, ignored);
    std::filesystem::remove(errPath, ignored);
    return result;
}
