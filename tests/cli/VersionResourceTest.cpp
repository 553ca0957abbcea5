// The version resources of oskal.exe and oskal-cli.exe, read back through
// the version library as Explorer's properties page reads them, against the
// project version the build was configured with.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// One built executable: name becomes the instance name, path is where the version data is read
// from, and fileName is what OriginalFilename must hold.
struct Executable {
    const char* name;
    const wchar_t* path;
    const wchar_t* fileName;
};

class VersionResourceTest : public testing::TestWithParam<Executable> {
protected:
    // Loads the whole version resource into block before each test. A size of zero means the file
    // has none, and the ASSERT ends the test before anything reads an empty block.
    void SetUp() override
    {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(GetParam().path, &ignored);
        ASSERT_NE(size, 0u) << "no version resource, error " << GetLastError();
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(GetParam().path, 0, size, block.data()));
    }

    // A value of the string table the resource's translation names, or
    // empty when it is missing.
    std::wstring text(const std::wstring& name)
    {
        // Layout of one entry of the Translation value: the language, then the code page, each a
        // WORD.
        struct Translation {
            WORD language;
            WORD codePage;
        };
        Translation* translation = nullptr;
        UINT length = 0;
        // Only the first translation is used; a value shorter than one entry counts as missing.
        if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                            &length)
            || length < sizeof(Translation)) {
            return {};
        }
        wchar_t key[64];
        // The string table path puts language and code page together as four hex digits each; the
        // value name is then appended.
        swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
        wchar_t* value = nullptr;
        if (!VerQueryValueW(block.data(), (key + name).c_str(), reinterpret_cast<void**>(&value), &length)
            || length == 0) {
            return {};
        }
        // value points into block, and the returned wstring copies it up to its terminator.
        return value;
    }

    std::vector<unsigned char> block;
};

// Widens byte by byte, which is enough for the ASCII of a version string.
std::wstring wide(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

TEST_P(VersionResourceTest, StringsNameTheProductAndItsVersion)
{
    const std::wstring version = wide(OSKAL_VERSION);
    EXPECT_EQ(text(L"FileVersion"), version);
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_EQ(text(L"ProductName"), L"Oskal");
    EXPECT_EQ(text(L"CompanyName"), L"Oskal contributors");
    EXPECT_EQ(text(L"LegalCopyright"), L"Copyright (c) 2026 the Oskal contributors");
    EXPECT_EQ(text(L"OriginalFilename"), GetParam().fileName);
    EXPECT_FALSE(text(L"FileDescription").empty());
}

// The numbers Windows compares when one file replaces another.
TEST_P(VersionResourceTest, FixedPartCarriesTheSameVersion)
{
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Splits each DWORD into its high and low WORD, so MS 0x00010004 with LS 0x00020000 reads
    // 1.4.2.0.
    const auto dotted = [](DWORD high, DWORD low) {
        return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low))
            + "." + std::to_string(LOWORD(low));
    };
    // The fixed part holds four numbers, so a version such as 1.4.2 is expected as 1.4.2.0.
    const std::string expected = std::string(OSKAL_VERSION) + ".0";
    EXPECT_EQ(dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), expected);
    EXPECT_EQ(dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), expected);
}

// Names each instance after its Executable, giving Program and Cli.
struct ExecutableName {
    std::string operator()(const testing::TestParamInfo<Executable>& info) const
    {
        return info.param.name;
    }
};

INSTANTIATE_TEST_SUITE_P(Executables, VersionResourceTest,
                         testing::Values(Executable{"Program", OSKAL_PROGRAM_PATH, L"oskal.exe"},
                                         Executable{"Cli", OSKAL_CLI_PATH, L"oskal-cli.exe"}),
                         ExecutableName());

} // namespace
