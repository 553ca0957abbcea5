// The display list over both vendor back ends: the libraries it holds, and
// refresh() over the combinations of libraries, adapters and monitors.

#include "simulator_support/AppDllOverrides.h"
#include "simulator_support/EnvironmentOverride.h"
#include "simulator_support/ScenarioText.h"
#include "simulator_support/SimulatorFixture.h"

#include "display/DisplayImpl.h"
#include "display/DisplayList.h"
#include "display/system_drivers/VendorBackends.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The vendor numbers that Found records from each display's vendor().
constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr int nvidia = Oskal::DisplayImpl::nvidiaVendor;

// Lines of the call log that open or close a library's session.
bool isSessionCall(const std::string& line)
{
    // Log lines carry arguments and a result after the call name, so they are matched by prefix.
    for (const char* call : {"adl: ADL_Main_Control_Create", "adl: ADL_Main_Control_Destroy", "nvapi: NvAPI_Initialize",
                             "nvapi: NvAPI_Unload"}) {
        if (line.starts_with(call)) {
            return true;
        }
    }
    return false;
}

// One display of a scenario, with its EDID placed in the EEPROM at device 0xA0; product becomes
// the EDID's product ID, which refresh() sorts by.
std::string monitor(int id, const std::string& manufacturer, std::uint16_t product, const std::string& name)
{
    return "display " + std::to_string(id) + "\n" + eepromLines(0xA0, TestBlocks::edid(manufacturer, product, name));
}

// A display reduced to its vendor and product name; operator<< lets gmock print a mismatching list
// readably.
struct Found {
    int vendor;
    std::string name;

    bool operator==(const Found&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Found& found)
    {
        return out << found.vendor << ' ' << found.name;
    }
};

// Pairs each entry with the name productNames gives at the same index, keeping the list's order.
std::vector<Found> found(const std::vector<DisplayPtr>& entries)
{
    std::vector<Found> result;
    const std::vector<std::string> names = productNames(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        result.push_back({entries[i]->vendor(), names[i]});
    }
    return result;
}

class RefreshTest : public SimulatorFixture {
protected:
    std::vector<std::string> sessionCalls() const
    {
        // erase_if keeps the remaining lines in their logged order, which the order checks rely
        // on.
        std::vector<std::string> calls = simulatorLog();
        std::erase_if(calls, [](const std::string& line) { return !isSessionCall(line); });
        return calls;
    }
};

TEST_F(RefreshTest, ListTakesAmdFirstAndReleasesNvidiaFirst)
{
    {
        // Constructing the list, even without refresh(), opens both sessions, ADL first;
        // destroying it ends them in reverse, NVAPI first.
        const DisplayList list(std::make_unique<VendorBackends>());
    }

    EXPECT_THAT(sessionCalls(),
                ElementsAre("adl: ADL_Main_Control_Create callback=set connected=1 -> 0",
                            "nvapi: NvAPI_Initialize -> 0", "nvapi: NvAPI_Unload -> 0",
                            "adl: ADL_Main_Control_Destroy -> 0"));
}

TEST_F(RefreshTest, DisplaysKeepTheirLibraryLoadedAfterTheList)
{
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(0, "Amd") + "nvapi\ngpu\n" + displayLines(0, "Nvidia"));
    DisplayPtr kept;
    {
        DisplayList list(std::make_unique<VendorBackends>());
        ASSERT_TRUE(list.refresh());
        ASSERT_THAT(list.entries, SizeIs(2));
        // A display holds its own reference: after the list is gone, ADL stays loaded for it,
        // while NVAPI, whose display was not kept, is unloaded.
        kept = list.entries[0];
        ASSERT_EQ(kept->vendor(), amd);
    }
    EXPECT_TRUE(loaded(adlLibraryName));
    EXPECT_FALSE(loaded(nvapiLibraryName));
    DisplayDataPtr block;

    // The kept display can still read its EDID through the library it holds.
    EXPECT_TRUE(kept->readBlock(Oskal::DisplayImpl::edidAddress, block));

    // Dropping the last display releases the last ADL reference, so the module unloads.
    kept = DisplayPtr();
    EXPECT_FALSE(loaded(adlLibraryName));
}

TEST_F(RefreshTest, CopyOfTheListTakesReferencesWithoutLoading)
{
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(0, "Amd") + "nvapi\ngpu\n" + displayLines(0, "Nvidia"));
    auto list = std::make_unique<DisplayList>(std::make_unique<VendorBackends>());
    ASSERT_TRUE(list->refresh());

    // The copy takes references on the libraries that are already open: the session log shows one
    // create and one initialise and no close, even after the original list is destroyed.
    const DisplayList copy(*list);
    list.reset();

    EXPECT_THAT(copy.entries, SizeIs(2));
    EXPECT_TRUE(loaded(adlLibraryName));
    EXPECT_TRUE(loaded(nvapiLibraryName));
    EXPECT_THAT(sessionCalls(),
                ElementsAre(testing::StartsWith("adl: ADL_Main_Control_Create"), "nvapi: NvAPI_Initialize -> 0"));
}

TEST_F(RefreshTest, RefreshRebuildsTheEntries)
{
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(0, "Amd") + "nvapi\ngpu\n" + displayLines(0, "Nvidia"));
    DisplayList list(std::make_unique<VendorBackends>());
    ASSERT_TRUE(list.refresh());

    // A second refresh replaces the entries rather than appending to them, so the count stays at
    // two.
    EXPECT_TRUE(list.refresh());

    EXPECT_THAT(list.entries, SizeIs(2));
}

struct RefreshCase {
    std::string name;
    std::string scenario;
    bool result;
    std::vector<Found> displays;
};

class RefreshCombinationTest : public RefreshTest, public testing::WithParamInterface<RefreshCase> {};

// AMD has Beta with product 0x0200 and Zed with 0x0100; NVIDIA has Alpha with 0x0100 and Beta with
// 0x0200.
const std::string amdMonitors =
    "adl\n" + adapterLine(0, "P") + monitor(0, "OSK", 0x0200, "Beta") + monitor(1, "OSK", 0x0100, "Zed");
const std::string nvidiaMonitors =
    "nvapi\ngpu\n" + monitor(0, "OSK", 0x0100, "Alpha") + monitor(1, "OSK", 0x0200, "Beta");

// For Both, product 0x0100 gives Alpha then Zed by name, and 0x0200 gives AMD's Beta before
// NVIDIA's identical Beta. refresh() is true when either back end enumerates, even if no monitor
// answers. It is false when neither library loads or neither finds an adapter or GPU. In
// AmdFindsNoAdapterNvidiaFinds, NVIDIA alone makes the result true.
const RefreshCase refreshCases[] = {
    // Ordered by product ID, then name; identical monitors keep AMD first.
    {"Both", amdMonitors + nvidiaMonitors, true, {{nvidia, "Alpha"}, {amd, "Zed"}, {amd, "Beta"}, {nvidia, "Beta"}}},
    {"AmdOnly", amdMonitors + "nvapi\nfail NvAPI_Initialize -1\n", true, {{amd, "Zed"}, {amd, "Beta"}}},
    {"NvidiaOnly",
     "adl\nfail ADL_Main_Control_Create -1\n" + nvidiaMonitors,
     true,
     {{nvidia, "Alpha"}, {nvidia, "Beta"}}},
    {"NeitherLoads", "adl\nfail ADL_Main_Control_Create -1\nnvapi\nmissing nvapi_QueryInterface\n", false, {}},
    {"NeitherEnumerates", "adl\nnvapi\n", false, {}},
    {"BothEnumerateNoMonitorAnswers", "adl\n" + adapterLine(0, "P") + "display 0\nnvapi\ngpu\ndisplay 0\n", true, {}},
    {"AmdFindsNoAdapterNvidiaFinds", "adl\n" + nvidiaMonitors, true, {{nvidia, "Alpha"}, {nvidia, "Beta"}}},
};

TEST_P(RefreshCombinationTest, FindsWhatTheBackEndsFind)
{
    useScenario(GetParam().scenario);
    DisplayList list(std::make_unique<VendorBackends>());

    EXPECT_EQ(list.refresh(), GetParam().result);

    EXPECT_EQ(found(list.entries), GetParam().displays);
    // Resolved and required, never called.
    EXPECT_THAT(simulatorLog("adl: ADL_Display_EdidData_Get"), IsEmpty());
    EXPECT_THAT(simulatorLog("nvapi: NvAPI_GPU_GetEDID"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshCombinationTest, testing::ValuesIn(refreshCases), CaseName());

TEST_F(RefreshTest, UncreatableAdapterLogHidesNoAmdDisplay)
{
    useScenario(amdMonitors);
    // A directory is created at the adapter log's file name, so the log cannot be written; the AMD
    // displays must be listed regardless.
    std::filesystem::create_directory(folder / "oskal-test.txt");
    DisplayList list(std::make_unique<VendorBackends>());

    EXPECT_TRUE(list.refresh());

    EXPECT_EQ(found(list.entries), (std::vector<Found>{{amd, "Zed"}, {amd, "Beta"}}));
}

// The demonstration set the simulators fall back to: real-looking EDIDs with
// correct checksums, one DisplayID, one monitor that does not answer.
TEST_F(RefreshTest, BuiltInScenarioShowsItsMonitors)
{
    useDefaultScenario();
    // Its state file goes to the local application data folder: this test's own.
    const EnvironmentOverride localData(L"LOCALAPPDATA", folder.c_str());
    DisplayList list(std::make_unique<VendorBackends>());

    EXPECT_TRUE(list.refresh());

    // This is an ASSERT because the index used below relies on Q32U being the third entry.
    ASSERT_EQ(found(list.entries),
              (std::vector<Found>{
                  {amd, "Office 24"}, {amd, "Quillon Q27"}, {nvidia, "Quillon Q32U"}, {nvidia, "Studio 22"}}));
    std::vector<std::int32_t> sizes;
    for (const DisplayPtr& display : list.entries) {
        EXPECT_TRUE(display->edid->edidChecksumValid());
        sizes.push_back(display->edid->size());
    }
    // Two of the four EDIDs are 128 bytes and two are 256, each with a valid checksum.
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{128, 256, 256, 128}));
    DisplayPtr& q32u = list.entries[2];
    // The DisplayID block is read from its own address into the display's displayId field, then
    // checked and searched for the product name.
    ASSERT_TRUE(q32u->readBlock(Oskal::DisplayImpl::displayIdAddress, q32u->displayId));
    EXPECT_TRUE(q32u->displayId->isDisplayId());
    EXPECT_TRUE(q32u->displayId->displayIdChecksumValid());
    std::string name;
    EXPECT_TRUE(q32u->displayId->productName(name));
    EXPECT_EQ(name, "Quillon Q32U");
    // The silent monitor of the demonstration set shows in the adapter log as a read failure at
    // display index 2, and some line is marked as a duplicate.
    EXPECT_THAT(adapterLog(), testing::HasSubstr("Display index: 2 - Read failed.\r\n"));
    EXPECT_THAT(adapterLog(), testing::HasSubstr(" (duplicate)\r\n"));
}

// Closes a child process's handles.
struct ChildProcess {
    // Zero-initialised, so if CreateProcessW fails both handles stay null and nothing is closed.
    PROCESS_INFORMATION info{};

    ~ChildProcess()
    {
        if (info.hThread) {
            CloseHandle(info.hThread);
        }
        if (info.hProcess) {
            CloseHandle(info.hProcess);
        }
    }
};

// Five minutes in milliseconds: 5 * 60 * 1000 = 300000.
constexpr DWORD probeTimeout = 5 * 60 * 1000;

// The probe program, run in the test's folder with some vendor libraries
// hidden from it.
class ProbeTest : public RefreshTest {
protected:
    struct Outcome {
        DWORD exitCode = 0;
        std::string result;
    };

    void SetUp() override
    {
        RefreshTest::SetUp();
        // It would override the probe's own load order.
        ASSERT_EQ(GetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr, 0), 0u)
            << "run without WINEDLLOVERRIDES: the simulators' load order is in the prefix's registry";
    }

    // Runs the probe in the given mode with the listed libraries hidden, and returns its exit code
    // and whatever it wrote to probe.txt in the test folder.
    Outcome runProbe(const std::string& mode, const std::vector<const wchar_t*>& hidden) const
    {
        std::vector<AppDllOverrides::Override> overrides;
        for (const std::wstring dll : hidden) {
            // Wine names a DLL in its load order without the extension.
            overrides.push_back({dll.substr(0, dll.size() - 4), L""});
        }
        // The object stays in scope until the probe has exited and its result has been read.
        const AppDllOverrides loadOrder(L"oskal_backend_probe.exe", overrides);
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        const std::filesystem::path probe = std::filesystem::path(program).parent_path() / L"oskal_backend_probe.exe";
        const std::filesystem::path resultFile = folder / "probe.txt";
        // The probe path and the result path are quoted so that spaces survive; mode is widened
        // byte by byte, which works for its plain ASCII values.
        std::wstring commandLine = L"\"" + probe.wstring() + L"\" " + std::wstring(mode.begin(), mode.end()) + L" \""
            + resultFile.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        ChildProcess child;
        // CreateProcessW may write into the command line, so it gets the string's mutable buffer;
        // the probe runs in the test folder.
        const BOOL started = CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                            folder.c_str(), &startup, &child.info);
        Outcome outcome;
        EXPECT_TRUE(started);
        if (started) {
            // Generous: where 32-bit Wine runs under an emulator, starting a
            // program alone takes more than a minute.
            EXPECT_EQ(WaitForSingleObject(child.info.hProcess, probeTimeout), WAIT_OBJECT_0);
            GetExitCodeProcess(child.info.hProcess, &outcome.exitCode);
        }
        // If the probe never ran or wrote nothing, the file fails to open and result stays empty.
        std::ifstream file(resultFile, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        outcome.result = text.str();
        return outcome;
    }
};

// One AMD monitor with product 0x0100 and one NVIDIA monitor with 0x0200, so the sorted list puts
// Amd before Nvidia.
const std::string bothMonitors = "adl\n" + adapterLine(0, "P") + monitor(0, "OSK", 0x0100, "Amd") + "nvapi\ngpu\n"
    + monitor(0, "OSK", 0x0200, "Nvidia");

TEST_F(ProbeTest, NeitherLibraryInstalled)
{
    useScenario(bothMonitors);

    // With both libraries hidden, the probe still exits with 0 and refresh() reports 0; the
    // adapter log records the AMD failure, and neither simulator logs anything because neither was
    // loaded.
    const Outcome outcome = runProbe("refresh", {adlLibraryName, nvapiLibraryName});

    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.result, "refresh 0\n");
    EXPECT_EQ(adapterLog(), "AMD library failed to load.\r\n");
    EXPECT_THAT(simulatorLog(), IsEmpty());
}

TEST_F(ProbeTest, OnlyAmdInstalled)
{
    useScenario(bothMonitors);

    const Outcome outcome = runProbe("refresh", {nvapiLibraryName});

    // The result is the word refresh and refresh()'s outcome, followed by one line for each
    // display found.
    EXPECT_EQ(outcome.result, "refresh 1\n0 Amd\n");
    EXPECT_THAT(simulatorLog("nvapi: "), IsEmpty());
}

TEST_F(ProbeTest, OnlyNvidiaInstalled)
{
    useScenario(bothMonitors);

    const Outcome outcome = runProbe("refresh", {adlLibraryName});

    EXPECT_EQ(outcome.result, "refresh 1\n1 Nvidia\n");
    EXPECT_EQ(adapterLog(), "AMD library failed to load.\r\n");
}

TEST_F(ProbeTest, ExitWithTheListAliveShutsNvidiaDownBeforeAmd)
{
    useScenario(bothMonitors);

    // In exit mode the probe ends with its list still alive, and NVAPI's session still ends before
    // ADL's, as it does when a list is destroyed.
    const Outcome outcome = runProbe("exit", {});

    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.result, "refresh 1\n0 Amd\n1 Nvidia\n");
    EXPECT_THAT(sessionCalls(),
                ElementsAre(testing::StartsWith("adl: ADL_Main_Control_Create"), "nvapi: NvAPI_Initialize -> 0",
                            "nvapi: NvAPI_Unload -> 0", "adl: ADL_Main_Control_Destroy -> 0"));
}

}
