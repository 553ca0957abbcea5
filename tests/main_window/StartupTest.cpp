/*
 * Runs the whole program through runProgram over the test's vendor backends and checks its exit
 * code, the error box of a failure that ends it, and that vendors->holders is back to zero,
 * meaning the display list has let go of the vendor libraries. Actions on the running program come
 * from a thread timer that fires inside the program's own message loop and waits until the main
 * window is found and visible. Failures are made by ImportHook objects that replace a user32 or
 * gdi32 import for as long as they live. expectErrorBox must be called before run, since its check
 * runs when the box comes up.
 */
#include "app/Startup.h"
#include "display/DisplayImpl.h"
#include "main_window/ProgramNames.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"
#include "ui/support/ImportHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Milliseconds between looks for the main window.
constexpr UINT actionDelay = 20;

// What a user does to the running program, done from inside its loop once
// the main window is there.
std::function<void(HWND)> pendingAction;

HWND mainWindow()
{
    return FindWindowW(ProgramNames::windowClassName.c_str(), ProgramNames::windowTitle.c_str());
}

// Stays armed while the window is missing or hidden; once it is visible, the timer is killed
// before the action runs, so the action runs only once.
void CALLBACK actOnMainWindow(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND found = mainWindow();
    if (!found || !IsWindowVisible(found)) {
        return;
    }
    KillTimer(nullptr, timer);
    const auto action = std::move(pendingAction);
    action(found);
}

class StartupTest : public MainWindowTest {
protected:
    int run()
    {
        // The backends are made from this test's vendors, so the program sees the monitors and the
        // settings the test added.
        return runProgram([this] { return std::make_unique<TestBackends>(vendors); });
    }

    // Runs the program and acts on its main window as soon as it is shown.
    int runAndThen(std::function<void(HWND)> action)
    {
        pendingAction = std::move(action);
        // A timer with no window is delivered by the program's own loop during run(); it is killed
        // after run returns in case the window never appeared.
        const UINT_PTR timer = SetTimer(nullptr, 0, actionDelay, &actOnMainWindow);
        const int exitCode = run();
        KillTimer(nullptr, timer);
        EXPECT_FALSE(pendingAction) << "the main window never came up";
        pendingAction = nullptr;
        return exitCode;
    }

    // The box of a failure that ends the program: no owner, "Error", the
    // error icon; when it comes, the list and any window are gone.
    void expectErrorBox(const wchar_t* text)
    {
        // The check runs while the box is up, so the display list must already be gone and the
        // main window destroyed before the box is shown.
        boxes.expect({nullptr, text, L"Error", MB_ICONERROR}, IDOK, [this] {
            EXPECT_EQ(vendors->holders, 0) << "the display list still holds the libraries";
            EXPECT_EQ(mainWindow(), nullptr);
        });
    }

    void addAnsweringMonitor()
    {
        addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
    }
};

struct RefusalCase {
    std::string name;
    bool enumerates;
    bool monitorAnswers;
    const wchar_t* text;
};

class RefusalTest : public StartupTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ShowsTheErrorBoxAndExitsWith1WithoutAWindow)
{
    vendors->amdEnumerates = GetParam().enumerates;
    vendors->nvidiaEnumerates = GetParam().enumerates;
    const auto monitor = addMonitor(Oskal::DisplayImpl::nvidiaVendor, TestBlocks::edid("OSK", 0x1234));
    if (!GetParam().monitorAnswers) {
        // This monitor refuses the read, so no monitor answers even though the vendors enumerate.
        monitor->refusedReads = {0};
    }
    expectErrorBox(GetParam().text);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(vendors->holders, 0);
}

// With no vendor enumerating the program reports no GPUs; with vendors but a refusing monitor it
// reports no displays; both cases exit with 1.
INSTANTIATE_TEST_SUITE_P(Start, RefusalTest,
                         testing::Values(RefusalCase{"NoVendorLibrary", false, true, L"No compatible GPUs found."},
                                         RefusalCase{"NoMonitorAnswers", true, false,
                                                     L"No compatible displays found."}),
                         CaseName());

// Fails the creation of every native control of one system class.
class FailingCreation {
public:
    explicit FailingCreation(const wchar_t* className)
        : hook("user32.dll", "CreateWindowExW", reinterpret_cast<void*>(&create))
    {
        failingClass = className;
        active = this;
    }
    FailingCreation(const FailingCreation&) = delete;
    FailingCreation& operator=(const FailingCreation&) = delete;
    ~FailingCreation()
    {
        active = nullptr;
    }

private:
    // Class names given as atoms pass straight through; only a name equal to failingClass,
    // compared case-sensitively, fails, with an error code set for the program's report.
    static HWND WINAPI create(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int width,
                              int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
    {
        if (!IS_INTRESOURCE(className) && std::wstring(className) == failingClass) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        return active->hook.original<decltype(&CreateWindowExW)>()(exStyle, className, name, style, x, y, width, height,
                                                                   parent, menu, instance, parameter);
    }

    // Static because the replacement is a plain function with no object of its own; it reaches the
    // original CreateWindowExW through the hook of the object now alive.
    static inline FailingCreation* active = nullptr;
    static inline std::wstring failingClass;
    ImportHook hook;
};

TEST_F(StartupTest, AControlThatCannotBeCreatedEndsInTheErrorBoxAfterTheListIsGone)
{
    addAnsweringMonitor();
    // Every EDIT control fails to be created, so the program fails while building its window and
    // reports it in the box, exiting with 1.
    const FailingCreation noEdit(L"EDIT");
    expectErrorBox(L"CreateWindowExW failed.");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(vendors->holders, 0);
}

struct CloseCase {
    std::string name;
    std::function<void(HWND)> close;
};

class CloseTest : public StartupTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsTheProgramWithExitCode0AndReleasesTheLibraries)
{
    addAnsweringMonitor();
    EXPECT_EQ(runAndThen(GetParam().close), 0);
    EXPECT_EQ(vendors->holders, 0);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         testing::Values(CloseCase{"CloseButton",
                                                   [](HWND main) {
                                                       const HWND button =
                                                           FindWindowExW(main, nullptr, L"BUTTON", L"Close");
                                                       ASSERT_NE(button, nullptr);
                                                       SendMessageW(button, BM_CLICK, 0, 0);
                                                   }},
                                         CloseCase{"Escape",
                                                   [](HWND main) {
                                                       const HWND view = FindWindowExW(main, nullptr, L"EDIT", nullptr);
                                                       ASSERT_NE(view, nullptr);
                                                       // An lParam of 1 is a repeat count of one; the key
                                                       // goes to the first EDIT child found under the main
                                                       // window.
                                                       PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 1);
                                                   }},
                                         CloseCase{"CloseRequest",
                                                   [](HWND main) { PostMessageW(main, WM_CLOSE, 0, 0); }}),
                         CaseName());

TEST_F(StartupTest, AQuitMessageEndsTheLoopWithItsWParam)
{
    addAnsweringMonitor();
    // The quit message's wParam, 7, becomes the exit code, and the window and the libraries are
    // still released.
    EXPECT_EQ(runAndThen([](HWND) { PostQuitMessage(7); }), 7);
    EXPECT_EQ(vendors->holders, 0);
    EXPECT_EQ(mainWindow(), nullptr);
}

// GetMessageW's error result; the program passes it on as its exit code.
int WINAPI failRetrieval(LPMSG, HWND, UINT, UINT)
{
    return -1;
}

TEST_F(StartupTest, AFailedMessageRetrievalGivesMinus1)
{
    addAnsweringMonitor();
    const ImportHook failing("user32.dll", "GetMessageW", reinterpret_cast<void*>(&failRetrieval));
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(vendors->holders, 0);
}

HFONT WINAPI failFont(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCWSTR)
{
    return nullptr;
}

TEST_F(StartupTest, AFailureInsideAHandlerReachesTheErrorBox)
{
    addAnsweringMonitor();
    std::unique_ptr<ImportHook> noFonts;
    expectErrorBox(L"CreateFontW failed.");
    // The font hook goes in only after the window is up, so the start itself gets its fonts; the
    // DPI change then has the handler ask for a font, that request fails, and the failure must
    // reach the error box and end the program with 1.
    const int exitCode = runAndThen([&noFonts](HWND main) {
        noFonts = std::make_unique<ImportHook>("gdi32.dll", "CreateFontW", reinterpret_cast<void*>(&failFont));
        RECT suggested{};
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    });
    // Removes the hook before the checks, once the program has ended.
    noFonts.reset();
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(vendors->holders, 0);
}

}
