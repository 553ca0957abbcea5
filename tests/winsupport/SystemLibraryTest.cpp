// Libraries loaded on first use come from the system folder only, and a
// library that does not load or lacks a function raises its failure text.

#include "winsupport/SystemLibrary.h"
#include "support/CaseName.h"
#include "winsupport/ComFunctions.h"
#include "winsupport/ShellFunctions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr const wchar_t* decoyName = L"oskal_test_decoy.dll";
constexpr const wchar_t* failure = L"Failed to load the test's library.";

std::filesystem::path programFolder()
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return std::filesystem::path(program).parent_path();
}

std::wstring lowercase(const std::filesystem::path& path)
{
    std::wstring text = path.wstring();
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The folder a loaded module's file lies in, lowercase; empty when the
// module is not loaded.
std::wstring folderOf(const wchar_t* module)
{
    wchar_t path[MAX_PATH] = {};
    const HMODULE handle = GetModuleHandleW(module);
    if (!handle || GetModuleFileNameW(handle, path, MAX_PATH) == 0) {
        return {};
    }
    return lowercase(std::filesystem::path(path).parent_path());
}

std::wstring systemFolder()
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return lowercase(system);
}

// The test's decoy library beside the program under another name, removed
// however the test ends.
struct Decoy {
    explicit Decoy(const wchar_t* name)
        : path(programFolder() / name)
    {
        std::filesystem::copy_file(programFolder() / decoyName, path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Decoy(const Decoy&) = delete;
    Decoy& operator=(const Decoy&) = delete;
    ~Decoy()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    std::filesystem::path path;
};

// What the constructor of a holder raised; empty when it raised nothing.
std::wstring raisedBy(const std::function<void()>& make)
{
    try {
        make();
    } catch (const wchar_t* raised) {
        return raised;
    }
    return {};
}

TEST(SystemLibraryTest, LibraryOnlyBesideTheProgramIsNotLoaded)
{
    EXPECT_EQ(raisedBy([] { const SystemLibrary library(decoyName, failure); }), failure);
    EXPECT_EQ(GetModuleHandleW(decoyName), nullptr);

    // The ordinary search finds it: only the rule kept it out.
    const HMODULE ordinary = LoadLibraryW(decoyName);
    EXPECT_NE(ordinary, nullptr);
    if (ordinary) {
        FreeLibrary(ordinary);
    }
}

TEST(SystemLibraryTest, MissingEntryPointRaisesTheLibrarysFailure)
{
    const SystemLibrary kernel(L"kernel32.dll", failure);

    EXPECT_EQ(kernel.entry<decltype(&GetTickCount)>("GetTickCount"),
              reinterpret_cast<decltype(&GetTickCount)>(
                  reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"))));
    EXPECT_EQ(raisedBy([&kernel] { kernel.entry<decltype(&GetTickCount)>("OskalNoSuchFunction"); }), failure);
}

struct LazyLibrary {
    std::string name;
    const wchar_t* module;
    std::function<void()> firstUse;
};

class LazyLibraryTest : public testing::TestWithParam<LazyLibrary> {};

// The test program imports neither library, as the window does not, so the
// first use is what loads it, past a decoy of its name beside the program.
TEST_P(LazyLibraryTest, FirstUseLoadsItFromTheSystemFolder)
{
    const LazyLibrary& library = GetParam();
    ASSERT_EQ(GetModuleHandleW(library.module), nullptr) << "loaded before its first use";
    const Decoy decoy(library.module);

    library.firstUse();

    EXPECT_EQ(folderOf(library.module), systemFolder());
}

// ole32 first: in Wine, shell32 brings ole32 along.
INSTANTIATE_TEST_SUITE_P(Libraries, LazyLibraryTest,
                         testing::Values(LazyLibrary{"Ole32", L"ole32.dll", [] { ComFunctions::get(); }},
                                         LazyLibrary{"Shell32", L"shell32.dll", [] { ShellFunctions::get(); }}),
                         CaseName());

}
