#include "WriteCommandTest.h"
#include "simulator_support/ProgramFromEnvironment.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

using I686ProgramTest = WriteCommandTest;

// One run is enough, and one start of the i686 program, which the runner
// names: the 32-bit build shares every source with the 64-bit one, and
// under an emulator each start takes minutes. What differs is the 32-bit
// side of the vendor libraries, which a write crosses in both directions.
TEST_F(I686ProgramTest, WritesAnotherMonitorsEdidAndClosesWithZero)
{
    const std::filesystem::path program = programFromEnvironment("OSKAL_BLACKBOX_I686_PROGRAM");
    if (program.empty()) {
        GTEST_SKIP() << "OSKAL_BLACKBOX_I686_PROGRAM names no i686 program";
    }
    useScenario(threeMonitors());
    openWindow(program, true);
    EXPECT_EQ(window->text(), programTitle);
    writeLastIntoFirst();
    expectBox(L"Data written successfully.", L"Write EDID", BoxIcon::none, IDOK);
    readEdid(last);
    closeWindow();

    const std::vector<std::filesystem::path> added = newBackups();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(TestFiles::readBytes(added[0]), first);
    EXPECT_THAT(shutdownCalls(), ElementsAre("nvapi: NvAPI_Unload -> 0", "adl: ADL_Main_Control_Destroy -> 0"));
}

}
