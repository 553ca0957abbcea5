#include "BlackBoxTest.h"
#include "CommandTest.h"
#include "simulator_support/AppDllOverrides.h"
#include "simulator_support/ScenarioText.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Monitors the program would find if it could reach them.
const std::string answeringMonitors =
    "adl\n" + adapterLine(0, "P") + displayLines(0, "Amd") + "nvapi\ngpu\n" + displayLines(0, "Nvidia");
// A monitor on each vendor that answers nothing, like one switched off.
const std::string silentMonitors = "adl\n" + adapterLine(0, "P") + "display 0\nnvapi\ngpu\ndisplay 0\n";

struct StartupFailure {
    const char* name;
    const std::string& scenario;
    bool librariesHidden;
    const wchar_t* message;
};

const StartupFailure startupFailures[] = {
    {"NoVendorLibrary", answeringMonitors, true, L"No compatible GPUs found."},
    {"NoMonitorAnswers", silentMonitors, false, L"No compatible displays found."},
};

// Both names of each vendor library, so that neither architecture's finds one.
std::vector<AppDllOverrides::Override> hiddenLibraries(bool hidden)
{
    if (!hidden) {
        return {};
    }
    return {{L"atiadlxx", L""}, {L"atiadlxy", L""}, {L"nvapi", L""}, {L"nvapi64", L""}};
}

class StartupFailureTest : public BlackBoxTest, public testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupFailureTest, ShowsOneErrorBoxWithoutOwnerAndNoWindowThenExitsWithOne)
{
    const StartupFailure& failure = GetParam();
    useScenario(failure.scenario);
    const AppDllOverrides loadOrder(L"oskal.exe", hiddenLibraries(failure.librariesHidden));
    start();

    const std::optional<ProgramWindow> box = waitForMessageBox();
    ASSERT_TRUE(box) << "no message box appeared";
    EXPECT_EQ(box->text(), L"Error");
    EXPECT_EQ(box->messageBoxText(), failure.message);
    EXPECT_EQ(box->owner(), nullptr);
    const std::vector<ProgramWindow> visible = visibleWindows();
    ASSERT_EQ(visible.size(), 1u) << "the box is the program's only window";
    EXPECT_EQ(visible.front().handle(), box->handle());

    EXPECT_TRUE(box->answerMessageBox());
    EXPECT_EQ(waitForExit(), 1u);
    if (failure.librariesHidden) {
        EXPECT_THAT(simulatorLog(), IsEmpty());
    } else {
        EXPECT_THAT(shutdownCalls(), ElementsAre("nvapi: NvAPI_Unload -> 0", "adl: ADL_Main_Control_Destroy -> 0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupFailureTest, testing::ValuesIn(startupFailures), CaseName());

// The names of the DLLs a PE image imports at load, lowercase, read from
// its file: the import directory, found through the section that holds it.
std::vector<std::string> importedLibraries(const std::filesystem::path& image)
{
    std::ifstream in(image, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(file.data() + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& section = sections[i];
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return 0;
    };
    std::vector<std::string> names;
    const DWORD directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(file.data() + offsetOf(directory)); entry->Name;
         ++entry) {
        std::string name = file.data() + offsetOf(entry->Name);
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        names.push_back(name);
    }
    return names;
}

// The libraries of the file dialogs and the backup folder load when a
// command first needs them: loading them with the program delayed its
// window.
class ProgramImportTest : public BlackBoxTest {};

TEST_F(ProgramImportTest, ImportsNoneOfTheLibrariesTheFirstWindowDoesNotNeed)
{
    const std::vector<std::string> imported = importedLibraries(program());

    ASSERT_THAT(imported, Contains("user32.dll")) << "the import directory was not read";
    for (const char* later : {"ole32.dll", "shell32.dll", "comdlg32.dll", "oleaut32.dll"}) {
        EXPECT_THAT(imported, Not(Contains(later)));
    }
}

class HiddenShellLibrariesTest : public CommandTest {};

// The first window needs neither library: with both hidden from the
// program it shows every monitor, and the first command that needs one
// says which did not load, then the program ends as usual.
TEST_F(HiddenShellLibrariesTest, WindowStartsAndTheFileCommandSaysWhichLibraryDidNotLoad)
{
    useDefaultScenario();
    const AppDllOverrides loadOrder(L"oskal.exe", {{L"ole32", L""}, {L"shell32", L""}});
    openWindow();
    EXPECT_EQ(selector->query(CB_GETCOUNT), demoMonitors);

    click(L"Load file...");
    expectBox(L"Failed to load ole32.dll from the system folder.", L"Load file", BoxIcon::error, IDOK);
    closeWindow();
}

}
