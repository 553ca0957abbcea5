#include "BlackBoxTest.h"
#include "simulator_support/AppDllOverrides.h"
#include "simulator_support/ScenarioText.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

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

}
