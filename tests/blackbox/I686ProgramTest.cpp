#include "BlackBoxTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testing::ElementsAre;

// The i686 build's program, which the runner names; a Unix path is reached
// through Wine's drive Z:.
std::filesystem::path i686Program()
{
    const char* path = std::getenv("OSKAL_BLACKBOX_I686_PROGRAM");
    if (!path || !*path) {
        return {};
    }
    const std::string text = path[0] == '/' ? std::string("Z:") + path : path;
    return std::filesystem::path(text).make_preferred();
}

using I686ProgramTest = BlackBoxTest;

// One run is enough: the 32-bit build shares every source with the 64-bit
// one, and under an emulator each start takes minutes.
TEST_F(I686ProgramTest, StartsOnTheDemoAndClosesWithZero)
{
    const std::filesystem::path program = i686Program();
    if (program.empty()) {
        GTEST_SKIP() << "OSKAL_BLACKBOX_I686_PROGRAM names no i686 program";
    }
    useDefaultScenario();
    start(program, true);

    const std::optional<ProgramWindow> window = waitForMainWindow();
    ASSERT_TRUE(window) << "the main window did not appear";
    EXPECT_EQ(window->text(), programTitle);
    const std::optional<ProgramWindow> selector = window->child(L"ComboBox");
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->query(CB_GETCOUNT), demoMonitors);
    EXPECT_TRUE(window->post(WM_CLOSE));

    EXPECT_EQ(waitForExit(), 0u);
    EXPECT_THAT(shutdownCalls(), ElementsAre("nvapi: NvAPI_Unload -> 0", "adl: ADL_Main_Control_Destroy -> 0"));
}

}
