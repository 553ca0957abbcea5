// The NVIDIA back end against the simulated NVAPI: enumeration, loading, and
// the I2C request records.

#include "simulator_support/ScenarioText.h"
#include "simulator_support/SimulatorFixture.h"

#include "display/nvidia/NvapiLibraryRef.h"
#include "display/nvidia/NvidiaDisplayImpl.h"
#include "display/nvidia/NvidiaEnumeration.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <array>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// What the log shows of the version word this build sends.
const std::string versionText = sizeof(void*) == 8 ? "0x00020038" : "0x00020024";

class NvidiaBackendTest : public SimulatorFixture {
protected:
    // The reference lives only for this call, and the enumeration is given it to reach the
    // library.
    bool enumerate(std::vector<DisplayPtr>& entries) const
    {
        const NvapiLibraryRef library;
        return NvidiaEnumeration(library, entries).run();
    }

    // Lines of the log that show a GPU handle the library did not hand out.
    std::vector<std::string> foreignHandles() const
    {
        std::vector<std::string> lines;
        // Scans every NVAPI log line for the simulator's marker of an unknown GPU handle; an empty
        // result means each call used a handle taken from the enumerated array.
        for (const std::string& line : simulatorLog("nvapi: ")) {
            if (line.find("gpu=invalid") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

// One enumeration case: its name for CaseName, the scenario text, the expected run() result, and
// the product names in the order they are found.
struct EnumerationCase {
    std::string name;
    std::string scenario;
    bool result;
    std::vector<std::string> displays;
};

class NvidiaEnumerationTest : public NvidiaBackendTest, public testing::WithParamInterface<EnumerationCase> {};

// In these cases run() is false only when no GPU is enumerated; a GPU whose monitors stay silent
// still gives true with an empty list. Mask 0x5 sets bits 0 and 2, yet only output 0 has a
// display, so only G0O0 appears. In FailedReadsAndDeviceMissing, output 0 refuses its one read,
// and display 1 has an EEPROM only at 0xA4, not at 0xA0 where the EDID is read, so both are
// dropped and G0O2 alone remains.
const EnumerationCase enumerationCases[] = {
    {"NoGpus", "nvapi\n", false, {}},
    {"EnumerationFails", "nvapi\nfail NvAPI_EnumPhysicalGPUs -1\ngpu\n" + displayLines(0, "G0O0"), false, {}},
    // Listed in the scenario from the highest output down: found from bit 0 up.
    {"OutputsFromTheLowestBit",
     "nvapi\ngpu\n" + displayLines(2, "G0O2") + displayLines(0, "G0O0"),
     true,
     {"G0O0", "G0O2"}},
    {"HighestOutputBit", "nvapi\ngpu\n" + displayLines(31, "G0O31"), true, {"G0O31"}},
    {"ConnectedOutputWithoutMonitor", "nvapi\ngpu\noutputs 0x5\n" + displayLines(0, "G0O0"), true, {"G0O0"}},
    {"FirstGpusOutputsFail",
     "nvapi\ngpu\noutputs-fail -1\n" + displayLines(0, "G0O0") + "gpu\n" + displayLines(1, "G1O1"),
     true,
     {"G1O1"}},
    {"GpusInOrder",
     "nvapi\ngpu\n" + displayLines(3, "G0O3") + "gpu\n" + displayLines(0, "G1O0"),
     true,
     {"G0O3", "G1O0"}},
    {"FailedReadsAndDeviceMissing",
     "nvapi\ngpu\n" + displayLines(0, "G0O0", "fail-reads 1\n") + "display 1\n"
         + eepromLines(0xA4, TestBlocks::pattern(16)) + displayLines(2, "G0O2"),
     true,
     {"G0O2"}},
    {"NoMonitorAnswers", "nvapi\ngpu\ndisplay 0\ndisplay 1\n", true, {}},
};

TEST_P(NvidiaEnumerationTest, FindsTheDisplaysThatAnswer)
{
    const EnumerationCase& test = GetParam();
    useScenario(test.scenario);
    std::vector<DisplayPtr> entries;

    EXPECT_EQ(enumerate(entries), test.result);

    EXPECT_EQ(productNames(entries), test.displays);
    // Every case also checks that no call reached the library with a handle it did not hand out.
    EXPECT_THAT(foreignHandles(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NvidiaEnumerationTest, testing::ValuesIn(enumerationCases), CaseName());

// 65 GPUs are listed, but the array the handles land in holds 64, so the 65th is never used: 64
// displays, G63 last, and exactly 64 output queries.
TEST_F(NvidiaBackendTest, NoMoreThanTheArraysSixtyFourGpusAreUsed)
{
    std::string scenario = "nvapi\n";
    // gpu runs from 0 to 64, giving 65 GPUs named G0 to G64, each with one display on output 0.
    for (int gpu = 0; gpu < 65; ++gpu) {
        scenario += "gpu\n" + displayLines(0, "G" + std::to_string(gpu));
    }
    useScenario(scenario);
    std::vector<DisplayPtr> entries;

    EXPECT_TRUE(enumerate(entries));

    ASSERT_THAT(entries, SizeIs(64));
    EXPECT_EQ(productNames(entries).back(), "G63");
    EXPECT_THAT(simulatorLog("nvapi: NvAPI_GPU_GetConnectedOutputs"), SizeIs(64));
    EXPECT_THAT(foreignHandles(), IsEmpty());
}

// A display is identified by its GPU and output together: its clone matches, while the same GPU on
// output 2 and another GPU on the same output 0 both differ.
TEST_F(NvidiaBackendTest, DisplayIsItsGpuAndOutput)
{
    useScenario("nvapi\ngpu\n" + displayLines(0, "G0O0") + displayLines(2, "G0O2") + "gpu\n" + displayLines(0, "G1O0"));
    std::vector<DisplayPtr> entries;
    ASSERT_TRUE(enumerate(entries));
    ASSERT_THAT(entries, SizeIs(3));

    EXPECT_TRUE(entries[0]->isSameDisplay(*entries[0]->clone()));
    EXPECT_FALSE(entries[0]->isSameDisplay(*entries[1]));
    EXPECT_FALSE(entries[0]->isSameDisplay(*entries[2]));
}

// Reading an EDID takes two records: a one-byte write of offset 00 to 0xA0, then a 256-byte read
// from 0xA1. The mask has one bit per output, so output 2 gives 1 << 2 = 0x00000004.
TEST_F(NvidiaBackendTest, ReadRequestCarriesTheRecordsFields)
{
    useScenario("nvapi\ngpu\n" + displayLines(2, "G0O2"));
    std::vector<DisplayPtr> entries;

    ASSERT_TRUE(enumerate(entries));
    ASSERT_THAT(entries, SizeIs(1));

    EXPECT_THAT(
        simulatorLog("nvapi: NvAPI_I2C"),
        ElementsAre("nvapi: NvAPI_I2CWrite gpu=0 version=" + versionText
                        + " mask=0x00000004 ddc=1 address=0xA0 register=none/0 size=1 speed=0xFFFF khz=2 data=00 -> 0",
                    "nvapi: NvAPI_I2CRead gpu=0 version=" + versionText
                        + " mask=0x00000004 ddc=1 address=0xA1 register=none/0 size=256 speed=0xFFFF khz=2 -> 0"));
    // The bytes read back must be exactly the EDID block that displayLines placed on output 2.
    EXPECT_EQ(entries[0]->edid->bytes, TestBlocks::edid("OSK", 0x0100, "G0O2"));
}

TEST_F(NvidiaBackendTest, WriteSendsThePacketAfterItsAddressByte)
{
    useScenario("nvapi\ngpu\n" + displayLines(0, "G0O0"));
    std::vector<DisplayPtr> entries;
    ASSERT_TRUE(enumerate(entries));
    ASSERT_THAT(entries, SizeIs(1));

    // The packet's first byte is the device address and goes into the record's address field; the
    // other four bytes become the data, so size=4 with data 10 01 02 03, and output 0 gives mask
    // 0x00000001.
    EXPECT_TRUE(entries[0]->i2cWrite({0xA0, 0x10, 0x01, 0x02, 0x03}));

    EXPECT_THAT(
        simulatorLog("nvapi: NvAPI_I2CWrite"),
        testing::Contains(
            "nvapi: NvAPI_I2CWrite gpu=0 version=" + versionText
            + " mask=0x00000001 ddc=1 address=0xA0 register=none/0 size=4 speed=0xFFFF khz=2 data=10 01 02 03 -> 0"));
}

// The library checks the version word first: the record of the other
// architecture, the one the published value describes on x86_64, is refused
// before any other field is read.
TEST_F(NvidiaBackendTest, LibraryRefusesARecordWithAnotherVersionWord)
{
    useScenario("nvapi\ngpu\n" + displayLines(0, "G0O0"));
    // Loaded straight from the system directory without NvapiLibraryRef; the unique_ptr frees it
    // on every exit, including an ASSERT that returns early.
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> module(
        LoadLibraryExW(nvapiLibraryName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), &FreeLibrary);
    ASSERT_TRUE(module);
    const auto query = reinterpret_cast<NvapiLibrary::QueryInterface>(
        reinterpret_cast<void (*)()>(GetProcAddress(module.get(), "nvapi_QueryInterface")));
    ASSERT_TRUE(query);
    // Each ID is passed to the query function and the result is cast to the matching pointer type;
    // these are the same IDs that the load-failure cases below make missing.
    const auto initialize = reinterpret_cast<NvapiLibrary::Initialize>(query(0x0150E828));
    const auto enumGpus = reinterpret_cast<NvapiLibrary::EnumPhysicalGpus>(query(0xE5AC921F));
    const auto read = reinterpret_cast<NvapiLibrary::I2cTransfer>(query(0x2FDE12C5));
    const auto unload = reinterpret_cast<NvapiLibrary::Unload>(query(0xD22BDD7E));
    // Initialisation must succeed before GPUs are enumerated or any I2C call is made.
    ASSERT_EQ(initialize(), 0);
    std::array<NvapiLibrary::GpuHandle, NvapiLibrary::maxPhysicalGpus> gpus{};
    std::uint32_t count = 0;
    ASSERT_EQ(enumGpus(gpus.data(), &count), 0);
    std::array<std::uint8_t, 128> data{};
    NvapiLibrary::I2cInfo info{};
    info.displayMask = 1;
    info.isDdcPort = 1;
    info.deviceAddress = 0xA1;
    info.data = data.data();
    info.size = data.size();
    info.speed = 0xFFFF;
    info.speedKhz = 2;

    // The two version values are swapped by pointer size, so this is the other architecture's
    // word. The read is refused with -9, and the same record then succeeds with the build's own
    // version word.
    info.version = sizeof(void*) == 8 ? 0x00020024 : 0x00020038;
    EXPECT_EQ(read(gpus[0], &info), -9);
    info.version = NvapiLibrary::i2cInfoVersion;
    EXPECT_EQ(read(gpus[0], &info), 0);

    // No reference is open here, so the test ends the session itself.
    EXPECT_EQ(unload(), 0);
}

struct LoadFailureCase {
    std::string name;
    std::string directive;
    // Interface IDs asked for before loading gave up.
    std::size_t queries;
};

class NvidiaLoadFailureTest : public NvidiaBackendTest, public testing::WithParamInterface<LoadFailureCase> {};

// Each case removes one piece, and queries counts the interfaces requested up to and including the
// missing one: NoInitialize stops after one and NoUnload after seven. InitializeFails also shows
// seven, because every interface is requested before initialising. NoQueryFunction stops before
// any query.
const LoadFailureCase loadFailureCases[] = {
    {"NoQueryFunction", "missing nvapi_QueryInterface", 0},
    {"NoInitialize", "missing-interface 0x0150E828", 1},
    {"NoEnumPhysicalGpus", "missing-interface 0xE5AC921F", 2},
    {"NoGetConnectedOutputs", "missing-interface 0x1730BFC9", 3},
    {"NoGetEdid", "missing-interface 0x37D32E69", 4},
    {"NoI2cRead", "missing-interface 0x2FDE12C5", 5},
    {"NoI2cWrite", "missing-interface 0xE812EB07", 6},
    {"NoUnload", "missing-interface 0xD22BDD7E", 7},
    {"InitializeFails", "fail NvAPI_Initialize -1", 7},
};

TEST_P(NvidiaLoadFailureTest, LibraryStaysUnloaded)
{
    // The directive follows the library line, so it applies to NVAPI as a whole; the GPU with a
    // display shows that it is the failure that stops discovery.
    useScenario("nvapi\n" + GetParam().directive + "\ngpu\n" + displayLines(0, "G0O0"));
    const NvapiLibraryRef library;
    std::vector<DisplayPtr> entries;

    EXPECT_EQ(library.get(), nullptr);
    // A failed load leaves the module unloaded as well as the handle null.
    EXPECT_FALSE(loaded(nvapiLibraryName));
    // Enumeration with a null library fails and adds no entries.
    EXPECT_FALSE(NvidiaEnumeration(library, entries).run());
    EXPECT_THAT(entries, IsEmpty());
    EXPECT_THAT(simulatorLog("nvapi: nvapi_QueryInterface"), SizeIs(GetParam().queries));
    // NVAPI was not initialised, so it is not unloaded either.
    EXPECT_THAT(simulatorLog("nvapi: NvAPI_Unload"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NvidiaLoadFailureTest, testing::ValuesIn(loadFailureCases), CaseName());

TEST_F(NvidiaBackendTest, InitializeIsCalledOnlyWhenEveryInterfaceIsThere)
{
    // Only the last interface is missing, yet initialisation is skipped, because every interface
    // is resolved before NvAPI_Initialize is called.
    useScenario("nvapi\nmissing-interface 0xD22BDD7E\n");
    const NvapiLibraryRef library;

    EXPECT_THAT(simulatorLog("nvapi: NvAPI_Initialize"), IsEmpty());
}

}
