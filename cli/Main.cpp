#include "cli/CliProgram.h"
#include "cli/Output.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

// Windows hands the arguments over as UTF-16.
int wmain(int argc, wchar_t* argv[])
{
    Output output(std::cout, std::cerr, _isatty(_fileno(stderr)) != 0);
    const std::vector<std::wstring> words(argv + 1, argv + argc);
    return static_cast<int>(CliProgram::run(words, output));
}

#else

// Arguments arrive as UTF-8 bytes. The file system library converts them
// without the process locale, which in the C locale knows only ASCII.
int main(int argc, char* argv[])
{
    Output output(std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    std::vector<std::wstring> words;
    for (int i = 1; i < argc; ++i) {
        try {
            const std::u32string text = std::filesystem::path(argv[i]).u32string();
            words.emplace_back(text.begin(), text.end());
        } catch (const std::exception&) {
            output.error(L"oskal-cli: an argument is not UTF-8 text.");
            return static_cast<int>(ExitCode::usage);
        }
    }
    return static_cast<int>(CliProgram::run(words, output));
}

#endif
