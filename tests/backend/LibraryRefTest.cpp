// Reference counting of the two process-wide vendor libraries: loaded by the
// first reference, shut down and unloaded by the last release.

#include "simulator_support/SimulatorFixture.h"

#include "display/amd/AdlLibraryRef.h"
#include "display/nvidia/NvapiLibraryRef.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <memory>

namespace {

using testing::SizeIs;

// Vendor traits for the typed tests: the reference type, the library's module name, the log lines
// that start and end a session, and a scenario in which starting the session fails with -1.
struct Amd {
    using Ref = AdlLibraryRef;
    static const wchar_t* module()
    {
        return adlLibraryName;
    }
    static constexpr const char* open = "adl: ADL_Main_Control_Create";
    static constexpr const char* close = "adl: ADL_Main_Control_Destroy";
    static constexpr const char* failingScenario = "adl\nfail ADL_Main_Control_Create -1\n";
};

struct Nvidia {
    using Ref = NvapiLibraryRef;
    static const wchar_t* module()
    {
        return nvapiLibraryName;
    }
    static constexpr const char* open = "nvapi: NvAPI_Initialize";
    static constexpr const char* close = "nvapi: NvAPI_Unload";
    static constexpr const char* failingScenario = "nvapi\nfail NvAPI_Initialize -1\n";
};

// Windows file names ignore case, so both directories are lowered in place before they are
// compared; the length passed is the string's own size, so no terminator is needed.
std::wstring lowercase(const std::filesystem::path& path)
{
    std::wstring text = path.wstring();
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// A copy of a library beside the test program, removed however the test ends.
struct Decoy {
    std::filesystem::path path;

    // The error_code overload of remove reports failure instead of throwing, which a destructor
    // must not do; if the copy was never made, there is simply nothing to remove.
    ~Decoy()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

template <class Vendor>
class LibraryRefTest : public SimulatorFixture {
protected:
    using Ref = typename Vendor::Ref;

    // Counts the log lines picked out by the vendor's session-opening text; closed() does the same
    // with the closing text.
    std::size_t opened() const
    {
        return simulatorLog(Vendor::open).size();
    }

    std::size_t closed() const
    {
        return simulatorLog(Vendor::close).size();
    }
};

using Vendors = testing::Types<Amd, Nvidia>;
TYPED_TEST_SUITE(LibraryRefTest, Vendors);

TYPED_TEST(LibraryRefTest, FirstReferenceLoadsAndLastReleaseUnloads)
{
    // Held in a unique_ptr so the first reference can be released at a chosen point with reset().
    auto first = std::make_unique<typename TestFixture::Ref>();
    EXPECT_NE(first->get(), nullptr);
    EXPECT_TRUE(this->loaded(TypeParam::module()));
    {
        // A copy and a second new reference both share the handle that is already open: the counts
        // below show that neither starts another session, and leaving this scope does not end it.
        const typename TestFixture::Ref copy(*first);
        const typename TestFixture::Ref another;
        EXPECT_EQ(copy.get(), first->get());
        EXPECT_EQ(another.get(), first->get());
    }
    EXPECT_EQ(this->opened(), 1u);
    EXPECT_EQ(this->closed(), 0u);
    EXPECT_TRUE(this->loaded(TypeParam::module()));

    // Releasing the last of the three references ends the session and unloads the module.
    first.reset();

    EXPECT_EQ(this->closed(), 1u);
    EXPECT_FALSE(this->loaded(TypeParam::module()));
}

TYPED_TEST(LibraryRefTest, LoadingAgainAfterTheLastReleaseOpensANewSession)
{
    {
        // The first session ends here, so the second reference must load and open again: two opens
        // and one close.
        const typename TestFixture::Ref first;
    }
    const typename TestFixture::Ref second;

    EXPECT_NE(second.get(), nullptr);
    EXPECT_EQ(this->opened(), 2u);
    EXPECT_EQ(this->closed(), 1u);
}

TYPED_TEST(LibraryRefTest, FailedLoadIsTriedAgainByTheNextNewReferenceOnly)
{
    this->useScenario(TypeParam::failingScenario);
    const typename TestFixture::Ref first;
    // A copy of a failed reference does not retry, so opened() stays at one; only the new
    // reference below tries again, and a session that never opened is never closed.
    const typename TestFixture::Ref copy(first);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(this->opened(), 1u);

    const typename TestFixture::Ref second;

    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(this->opened(), 2u);
    EXPECT_EQ(this->closed(), 0u);
}

// Only the system directory is searched: a library of the same name beside
// the program is never picked up.
TYPED_TEST(LibraryRefTest, LoadsFromTheSystemDirectoryOnly)
{
    wchar_t system[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    wchar_t program[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    // The decoy puts a copy of the real system library next to the test program, where a plain
    // search-path load would find it first; the test then checks which directory the loaded module
    // came from.
    const Decoy decoy{std::filesystem::path(program).parent_path() / TypeParam::module()};
    std::filesystem::copy_file(std::filesystem::path(system) / TypeParam::module(), decoy.path,
                               std::filesystem::copy_options::overwrite_existing);
    const typename TestFixture::Ref library;
    ASSERT_NE(library.get(), nullptr);
    wchar_t path[MAX_PATH] = {};
    // GetModuleHandleW finds the module by name only because the reference above keeps it loaded.
    ASSERT_NE(GetModuleFileNameW(GetModuleHandleW(TypeParam::module()), path, MAX_PATH), 0u);

    EXPECT_EQ(lowercase(std::filesystem::path(path).parent_path()), lowercase(system));
}

}
