// The AMD back end against the simulated ADL: enumeration with its adapter
// log, loading, and the DDC transfers.

#include "simulator_support/ScenarioText.h"
#include "simulator_support/SimulatorFixture.h"

#include "display/amd/AdlLibraryRef.h"
#include "display/amd/AmdDisplayImpl.h"
#include "display/amd/AmdEnumeration.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// enumerate runs AmdEnumeration once with its own AdlLibraryRef, which goes out of scope when the
// run returns.
class AmdBackendTest : public SimulatorFixture {
protected:
    bool enumerate(std::vector<DisplayPtr>& entries) const
    {
        const AdlLibraryRef library;
        return AmdEnumeration(library, entries).run();
    }
};

// One enumeration run: the scenario text, the adapter log expected word for word with its CRLF
// line ends, the run's result, and the product names of the displays found, in order.
struct EnumerationCase {
    std::string name;
    std::string scenario;
    std::string log;
    bool result;
    std::vector<std::string> displays;
};

class AmdEnumerationTest : public AmdBackendTest, public testing::WithParamInterface<EnumerationCase> {};

// The path of an unterminated strDriverPathExt: the simulator repeats the
// given text over all 256 bytes.
std::string repeated(const std::string& text)
{
    // Whole copies are appended and the result cut: "AB" fits 128 times exactly, while "ABC" makes
    // 258 characters cut to 256.
    std::string path;
    while (path.size() < 256) {
        path += text;
    }
    return path.substr(0, 256);
}

// The result is false when nothing could be listed (no adapters, a failing or unusable count,
// failing records) and true once the adapters were gone through, even if no display came of it; a
// failure for one adapter or display is logged and the rest carry on.
const EnumerationCase enumerationCases[] = {
    {"NoAdapters", "adl\n", "GPU count: 0\r\n", false, {}},
    {"CountFails",
     "adl\nfail ADL_Adapter_NumberOfAdapters_Get -1\n" + adapterLine(0, "P") + displayLines(0, "A0D0"),
     "ADL_Adapter_NumberOfAdapters_Get failed.\r\n",
     false,
     {}},
    {"NegativeCount", "adl\nadapter-count -3\n", "GPU count: -3\r\n", false, {}},
    {"RecordsFail",
     "adl\nfail ADL_Adapter_AdapterInfo_Get -4\n" + adapterLine(0, "P") + displayLines(0, "A0D0"),
     "GPU count: 1\r\nADL_Adapter_AdapterInfo_Get failed.\r\n",
     false,
     {}},
    // 1366084 records of 1572 bytes are more bytes than an int counts.
    {"CountBeyondAnIntOfBytes",
     "adl\nadapter-count 1366084\n" + adapterLine(0, "P") + displayLines(0, "A0D0"),
     "GPU count: 1366084\r\nADL_Adapter_AdapterInfo_Get failed.\r\n",
     false,
     {}},
    {"AdapterIndexIsTheRecords",
     "adl\n" + adapterLine(7, "P") + displayLines(3, "A7D3"),
     "GPU count: 1\r\nGPU index: 7 - Path: P - 1 displays\r\nDisplay index: 3\r\n",
     true,
     {"A7D3"}},
    {"TwoDisplaysSecondWithoutEdid",
     "adl\n" + adapterLine(0, "P") + displayLines(0, "A0D0") + "display 1\n",
     "GPU count: 1\r\nGPU index: 0 - Path: P - 2 displays\r\nDisplay index: 0\r\nDisplay index: 1 - Read failed.\r\n",
     true,
     {"A0D0"}},
    {"DuplicatePath",
     "adl\n" + adapterLine(3, "P") + displayLines(0, "A3D0") + adapterLine(4, "P") + displayLines(0, "A4D0")
         + adapterLine(5, "Q") + displayLines(1, "A5D1"),
     "GPU count: 3\r\nGPU index: 3 - Path: P - 1 displays\r\nDisplay index: 0\r\nGPU index: 4 - Path: P (duplicate)\r\n"
     "GPU index: 5 - Path: Q - 1 displays\r\nDisplay index: 1\r\n",
     true,
     {"A3D0", "A5D1"}},
    {"ListingFailsForOneAdapter",
     "adl\n" + adapterLine(0, "P") + "display-list-fails -1\n" + displayLines(0, "A0D0") + adapterLine(1, "Q")
         + displayLines(0, "A1D0"),
     "GPU count: 2\r\nGPU index: 0 - Path: P - ADL_Display_DisplayInfo_Get failed.\r\nGPU index: 1 - Path: Q - 1 "
     "displays\r\nDisplay index: 0\r\n",
     true,
     {"A1D0"}},
    {"NullDisplayArrayWithCount",
     "adl\n" + adapterLine(0, "P") + "display-list-null 2\n" + adapterLine(1, "Q") + displayLines(0, "A1D0"),
     "GPU count: 2\r\nGPU index: 0 - Path: P - ADL_Display_DisplayInfo_Get failed.\r\nGPU index: 1 - Path: Q - 1 "
     "displays\r\nDisplay index: 0\r\n",
     true,
     {"A1D0"}},
    {"AdapterWithoutDisplays",
     "adl\n" + adapterLine(0, "P"),
     "GPU count: 1\r\nGPU index: 0 - Path: P - 0 displays\r\n",
     true,
     {}},
    {"FailedReadsAndDeviceMissing",
     "adl\n" + adapterLine(0, "P") + displayLines(0, "A0D0", "fail-reads 1\n") + "display 1\n"
         + eepromLines(0xA4, TestBlocks::pattern(16)) + displayLines(2, "A0D2"),
     "GPU count: 1\r\nGPU index: 0 - Path: P - 3 displays\r\nDisplay index: 0 - Read failed.\r\nDisplay index: 1 - "
     "Read failed.\r\nDisplay index: 2\r\n",
     true,
     {"A0D2"}},
    // Read to its 256 bytes and no further: the next field of the record
    // holds text that must not show up.
    {"UnterminatedPaths",
     "adl\n" + adapterLine(0, "AB") + "path-unterminated\n" + displayLines(0, "A0D0") + adapterLine(1, "AB")
         + "path-unterminated\n" + displayLines(0, "A1D0"),
     "GPU count: 2\r\nGPU index: 0 - Path: " + repeated("AB")
         + " - 1 displays\r\nDisplay index: 0\r\nGPU index: 1 - Path: " + repeated("AB") + " (duplicate)\r\n",
     true,
     {"A0D0"}},
};

TEST_P(AmdEnumerationTest, FindsTheDisplaysAndLogsWhatAdlReported)
{
    const EnumerationCase& test = GetParam();
    useScenario(test.scenario);
    std::vector<DisplayPtr> entries;

    EXPECT_EQ(enumerate(entries), test.result);

    EXPECT_EQ(productNames(entries), test.displays);
    EXPECT_EQ(adapterLog(), test.log);
    // Besides result, names and adapter log, the simulator log must hold no line matched by "could
    // not".
    EXPECT_THAT(simulatorLog("could not"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AmdEnumerationTest, testing::ValuesIn(enumerationCases), CaseName());

TEST_F(AmdBackendTest, AppendsAfterWhatTheEntriesHold)
{
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(0, "A0D0"));
    // The vector starts with one null entry: the found display is appended after it and the null
    // entry is left untouched.
    std::vector<DisplayPtr> entries(1);

    EXPECT_TRUE(enumerate(entries));

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]);
    EXPECT_EQ(entries[1]->vendor(), Oskal::DisplayImpl::amdVendor);
}

TEST_F(AmdBackendTest, TooManyAdaptersAreRefusedBeforeAdlIsAskedForThem)
{
    // 1366084 × 1572 = 2,147,484,048 bytes, just past the int limit of 2,147,483,647, so the count
    // is refused before ADL_Adapter_AdapterInfo_Get is called; 1366083 records would still fit.
    useScenario("adl\nadapter-count 1366084\n" + adapterLine(0, "P"));
    std::vector<DisplayPtr> entries;

    EXPECT_FALSE(enumerate(entries));

    EXPECT_THAT(simulatorLog("adl: ADL_Adapter_AdapterInfo_Get"), IsEmpty());
}

TEST_F(AmdBackendTest, AdapterRecordsAreAskedForWithTheirSize)
{
    // Both records are asked for in one call of 2 × 1572 = 3144 bytes, and each adapter's displays
    // are then listed in a call of their own.
    useScenario("adl\n" + adapterLine(0, "P") + adapterLine(1, "Q"));
    std::vector<DisplayPtr> entries;

    EXPECT_TRUE(enumerate(entries));

    EXPECT_THAT(simulatorLog("adl: ADL_Adapter_AdapterInfo_Get"),
                ElementsAre("adl: ADL_Adapter_AdapterInfo_Get info=set size=3144 -> 0"));
    EXPECT_THAT(simulatorLog("adl: ADL_Display_DisplayInfo_Get"),
                ElementsAre("adl: ADL_Display_DisplayInfo_Get adapter=0 force=0 count=0 -> 0",
                            "adl: ADL_Display_DisplayInfo_Get adapter=1 force=0 count=0 -> 0"));
}

TEST_F(AmdBackendTest, DuplicateAdapterIsNotListed)
{
    // The second adapter shares path P, so its displays are never asked for.
    useScenario("adl\n" + adapterLine(0, "P") + adapterLine(1, "P"));
    std::vector<DisplayPtr> entries;

    EXPECT_TRUE(enumerate(entries));

    EXPECT_THAT(simulatorLog("adl: ADL_Display_DisplayInfo_Get"),
                ElementsAre("adl: ADL_Display_DisplayInfo_Get adapter=0 force=0 count=0 -> 0"));
}

TEST_F(AmdBackendTest, DisplayIsTheAdapterRecordsIndexAndTheLogicalIndex)
{
    // A display is identified by the adapter index from its record (7), not its position among the
    // records (1), plus its logical display index (3).
    useScenario("adl\n" + adapterLine(0, "P") + adapterLine(7, "Q") + displayLines(3, "A7D3"));
    std::vector<DisplayPtr> entries;
    ASSERT_TRUE(enumerate(entries));
    ASSERT_EQ(entries.size(), 1u);
    const AdlLibraryRef library;

    EXPECT_TRUE(entries[0]->isSameDisplay(Oskal::AmdDisplayImpl(library, 7, 3)));
    EXPECT_FALSE(entries[0]->isSameDisplay(Oskal::AmdDisplayImpl(library, 1, 3)));
    EXPECT_FALSE(entries[0]->isSameDisplay(Oskal::AmdDisplayImpl(library, 7, 0)));
}

TEST_F(AmdBackendTest, ReadBlockSetsTheOffsetThenReadsAtTheReadAddress)
{
    useScenario("adl\n" + adapterLine(2, "P") + displayLines(9, "A2D9"));
    std::vector<DisplayPtr> entries;

    ASSERT_TRUE(enumerate(entries));
    ASSERT_THAT(entries, SizeIs(1));

    // An EDID read is two transfers: a write of A0 00 setting offset 0, then a read at A1
    // receiving 256 bytes, which must equal TestBlocks::edid for product A2D9.
    EXPECT_THAT(
        simulatorLog("adl: ADL_Display_DDCBlockAccess_Get"),
        ElementsAre(
            "adl: ADL_Display_DDCBlockAccess_Get adapter=2 display=9 option=0 command=0 send=A0 00 receive=0 -> 0",
            "adl: ADL_Display_DDCBlockAccess_Get adapter=2 display=9 option=0 command=0 send=A1 receive=256 "
            "received=256 -> 0"));
    EXPECT_EQ(entries[0]->edid->bytes, TestBlocks::edid("OSK", 0x0100, "A2D9"));
}

TEST_F(AmdBackendTest, WriteSendsThePacketAsItIs)
{
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(1, "A0D1"));
    std::vector<DisplayPtr> entries;
    ASSERT_TRUE(enumerate(entries));
    ASSERT_THAT(entries, SizeIs(1));

    EXPECT_TRUE(entries[0]->i2cWrite({0xA0, 0x08, 0x01, 0x02, 0x03}));
    // Nothing answers at 0xA4, so that packet gets -1; the prefix also matches the enumeration's
    // EDID reads, hence a superset check rather than an exact list.
    EXPECT_FALSE(entries[0]->i2cWrite({0xA4, 0x08, 0x01}));

    EXPECT_THAT(simulatorLog("adl: ADL_Display_DDCBlockAccess_Get adapter=0 display=1 option=0 command=0 send=A"),
                testing::IsSupersetOf({"adl: ADL_Display_DDCBlockAccess_Get adapter=0 display=1 option=0 command=0 "
                                       "send=A0 08 01 02 03 receive=0 -> 0",
                                       "adl: ADL_Display_DDCBlockAccess_Get adapter=0 display=1 option=0 command=0 "
                                       "send=A4 08 01 receive=0 -> -1 (no acknowledge)"}));
}

struct ReceiveCase {
    std::string name;
    // The received length the simulated ADL claims for a read.
    int reported;
    // Bytes of the EDID that arrive; the rest of the buffer stays zero.
    int delivered;
};

class AmdReceiveLengthTest : public AmdBackendTest, public testing::WithParamInterface<ReceiveCase> {};

// A claimed 4096 still yields only 256 bytes, the size of the caller's buffer.
const ReceiveCase receiveCases[] = {
    {"Short", 100, 100},
    {"Nothing", 0, 0},
    {"LongerThanTheBuffer", 4096, 256},
};

TEST_P(AmdReceiveLengthTest, ReadReturnsTheWholeBufferWhateverLengthAdlReports)
{
    const std::vector<std::uint8_t> edid = TestBlocks::edid("OSK", 0x0100, "Receive", 1);
    useScenario("adl\n" + adapterLine(0, "P") + "display 0\nreceive-length " + std::to_string(GetParam().reported)
                + "\n" + eepromLines(0xA0, edid));
    std::vector<DisplayPtr> entries;
    ASSERT_TRUE(enumerate(entries));
    ASSERT_EQ(entries.size(), 1u);
    std::vector<std::uint8_t> out;

    // out is always 256 bytes: the delivered part of the EDID followed by zeros, e.g. 100 bytes
    // then 156 zeros for Short.
    ASSERT_TRUE(entries[0]->i2cRead(0xA1, out, 256));

    std::vector<std::uint8_t> expected(256, 0x00);
    std::copy_n(edid.begin(), GetParam().delivered, expected.begin());
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AmdReceiveLengthTest, testing::ValuesIn(receiveCases), CaseName());

// Each parameter is a scenario line that either hides one ADL entry point or makes
// ADL_Main_Control_Create fail.
class AmdLoadFailureTest : public AmdBackendTest, public testing::WithParamInterface<std::string> {};

TEST_P(AmdLoadFailureTest, LibraryStaysUnloadedAndTheLogSaysSo)
{
    useScenario("adl\n" + GetParam() + "\n" + adapterLine(0, "P") + displayLines(0, "A0D0"));
    const AdlLibraryRef library;
    std::vector<DisplayPtr> entries;

    // Loading fails as a whole: no library pointer, the DLL not left loaded, and enumeration
    // refused with only the load failure logged.
    EXPECT_EQ(library.get(), nullptr);
    EXPECT_FALSE(loaded(adlLibraryName));
    EXPECT_FALSE(AmdEnumeration(library, entries).run());
    EXPECT_THAT(entries, IsEmpty());
    EXPECT_EQ(adapterLog(), "AMD library failed to load.\r\n");
    // No session was opened, so none is closed.
    EXPECT_THAT(simulatorLog("adl: ADL_Main_Control_Destroy"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(MissingEntryPoints, AmdLoadFailureTest,
                         testing::Values("missing ADL_Main_Control_Create", "missing ADL_Adapter_NumberOfAdapters_Get",
                                         "missing ADL_Adapter_AdapterInfo_Get", "missing ADL_Display_DisplayInfo_Get",
                                         "missing ADL_Display_EdidData_Get", "missing ADL_Display_DDCBlockAccess_Get",
                                         "missing ADL_Main_Control_Destroy"));
INSTANTIATE_TEST_SUITE_P(FailingCreate, AmdLoadFailureTest, testing::Values("fail ADL_Main_Control_Create -1"));

TEST_F(AmdBackendTest, MissingEntryPointMeansNoSessionIsOpened)
{
    useScenario("adl\nmissing ADL_Display_EdidData_Get\n");
    const AdlLibraryRef library;

    // Entry points are all looked up before a session is opened, so one missing export keeps
    // ADL_Main_Control_Create from ever being called.
    EXPECT_THAT(simulatorLog("adl: ADL_Main_Control_Create"), IsEmpty());
}

TEST_F(AmdBackendTest, UnwritableAdapterLogHidesNoDisplay)
{
    useScenario("adl\n" + adapterLine(0, "P") + displayLines(0, "A0D0"));
    // A folder where the log file would go: the file cannot be created.
    std::filesystem::create_directory(folder / "oskal-test.txt");
    std::vector<DisplayPtr> entries;

    // A log that cannot be written must not change what enumeration finds.
    EXPECT_TRUE(enumerate(entries));

    EXPECT_EQ(productNames(entries), std::vector<std::string>{"A0D0"});
}

TEST_F(AmdBackendTest, AdapterLogReplacesAnEarlierOne)
{
    std::ofstream(folder / "oskal-test.txt", std::ios::binary) << std::string(1000, 'x');
    useScenario("adl\n");
    std::vector<DisplayPtr> entries;

    EXPECT_FALSE(enumerate(entries));

    // The earlier 1000-byte file is replaced rather than appended to, so only this run's line
    // remains.
    EXPECT_EQ(adapterLog(), "GPU count: 0\r\n");
}

}
