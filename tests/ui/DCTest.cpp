/*
 * Tests how UI::DC and its kinds end the device contexts they hold. The last holder of a saving DC
 * restores it once and releases it once, a borrowed DC is left as it is, and a failed acquisition
 * raises the failing function's name. The fixture hooks RestoreDC, ReleaseDC and EndPaint so that
 * each call is appended to endings before the real function runs. It keeps one control to take DCs
 * of.
 */
#include "ui/ClientDC.h"
#include "ui/Control.h"
#include "ui/PaintDC.h"
#include "ui/ScreenDC.h"
#include "ui/Window.h"
#include "ui/WindowDC.h"
#include "ui/support/DibCanvas.h"
#include "ui/support/ImportHook.h"
#include "ui/support/Raised.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One ending call on a DC: RestoreDC (window null), ReleaseDC or EndPaint.
struct Ending {
    std::string function;
    HWND window = nullptr;
    HDC dc = nullptr;
    bool operator==(const Ending&) const = default;
};

std::vector<Ending> endings;
// The real functions behind the hooks, taken from each ImportHook in SetUp so the recorders can
// pass their calls on.
decltype(&RestoreDC) realRestoreDC = nullptr;
decltype(&ReleaseDC) realReleaseDC = nullptr;
decltype(&EndPaint) realEndPaint = nullptr;
std::vector<int> restoredStates;

BOOL WINAPI recordRestoreDC(HDC dc, int state)
{
    endings.push_back({"RestoreDC", nullptr, dc});
    restoredStates.push_back(state);
    return realRestoreDC(dc, state);
}

int WINAPI recordReleaseDC(HWND window, HDC dc)
{
    endings.push_back({"ReleaseDC", window, dc});
    return realReleaseDC(window, dc);
}

BOOL WINAPI recordEndPaint(HWND window, const PAINTSTRUCT* paint)
{
    endings.push_back({"EndPaint", window, paint->hdc});
    return realEndPaint(window, paint);
}

// Replacements that make acquisition fail by returning no DC.
HDC WINAPI noDC(HWND)
{
    return nullptr;
}

HDC WINAPI noPaintDC(HWND, PAINTSTRUCT*)
{
    return nullptr;
}

// A window with one plain control to take DCs of, and the ending calls recorded.
class DCEndingTest : public testing::Test {
protected:
    void SetUp() override
    {
        endings.clear();
        restoredStates.clear();
        // Members are built before SetUp runs, so the hooks are already installed and their
        // originals are known.
        realRestoreDC = restoreHook.original<decltype(&RestoreDC)>();
        realReleaseDC = releaseHook.original<decltype(&ReleaseDC)>();
        realEndPaint = endPaintHook.original<decltype(&EndPaint)>();
        ASSERT_TRUE(control.resize(40, 20));
    }

    UI::Window window{uniqueClassName(), L"DC test", WS_OVERLAPPEDWINDOW, 0};
    UI::Control control{window, L"STATIC", L"", 0};
    // The hooks are declared last, so they are removed before the control and window are
    // destroyed, and that teardown is not recorded.
    ImportHook restoreHook{"gdi32.dll", "RestoreDC", reinterpret_cast<void*>(&recordRestoreDC)};
    ImportHook releaseHook{"user32.dll", "ReleaseDC", reinterpret_cast<void*>(&recordReleaseDC)};
    ImportHook endPaintHook{"user32.dll", "EndPaint", reinterpret_cast<void*>(&recordEndPaint)};
};

struct Kind {
    const char* name;
    std::function<std::unique_ptr<UI::DC>(const UI::Control&)> make;
    const char* release;
    bool ofControl; // released with the control's window, else with none (the screen)
};

// For each kind: how to make it from the control, the function that must end it, and whether the
// control's window is passed to that function.
const Kind kinds[] = {
    {"ClientDC", [](const UI::Control& c) { return std::make_unique<UI::ClientDC>(c); }, "ReleaseDC", true},
    {"WindowDC", [](const UI::Control& c) { return std::make_unique<UI::WindowDC>(c); }, "ReleaseDC", true},
    {"PaintDC", [](const UI::Control& c) { return std::make_unique<UI::PaintDC>(c); }, "EndPaint", true},
    {"ScreenDC", [](const UI::Control&) { return std::make_unique<UI::ScreenDC>(); }, "ReleaseDC", false},
};

TEST_F(DCEndingTest, EachKindRestoresThenReleasesOnceWithTheLastHolder)
{
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        endings.clear();
        restoredStates.clear();
        std::unique_ptr<UI::DC> holder = kind.make(control);
        const HDC dc = holder->handle();
        ASSERT_NE(dc, nullptr);
        {
            // The copies share the DC, and their end must not touch it while holder still lives.
            UI::DC copy = *holder;
            UI::DC second = copy;
        }
        EXPECT_TRUE(endings.empty()) << "a copy ended the DC while another holder lives";
        holder.reset();
        const HWND releasedWith = kind.ofControl ? control.handle() : nullptr;
        // Restoring comes first, then releasing. ScreenDC releases with a null window.
        const std::vector<Ending> expected{{"RestoreDC", nullptr, dc}, {kind.release, releasedWith, dc}};
        EXPECT_EQ(endings, expected);
        ASSERT_EQ(restoredStates.size(), 1u);
        // SaveDC answers a positive state number on success, and that is the number that must be
        // restored.
        EXPECT_GT(restoredStates[0], 0) << "the state SaveDC answered is the one restored";
    }
}

TEST_F(DCEndingTest, SavingFormOfALentDCRestoresOnceAndReleasesNothing)
{
    DibCanvas canvas(4, 4, RGB(0, 0, 0));
    {
        // A DC built on a handle it did not acquire still saves and restores the state once,
        // across both copies, but releases nothing.
        UI::DC lent(canvas.dc());
        UI::DC copy = lent;
    }
    const std::vector<Ending> expected{{"RestoreDC", nullptr, canvas.dc()}};
    EXPECT_EQ(endings, expected);
}

TEST_F(DCEndingTest, BorrowedDCEndsWithoutRestoringOrReleasing)
{
    DibCanvas canvas(4, 4, RGB(0, 0, 0));
    {
        // borrow neither saves nor restores, so endings stays empty.
        UI::DC borrowed = UI::DC::borrow(canvas.dc());
    }
    EXPECT_TRUE(endings.empty());
}

struct Failure {
    const char* library;
    const char* function;
    void* replacement;
    std::function<void(const UI::Control&)> acquire;
    const wchar_t* text;
};

TEST_F(DCEndingTest, FailedAcquisitionRaisesTheFunctionsNameAndEndsNothing)
{
    // Acquiring a ScreenDC also goes through GetDC, so the fourth entry hooks the same function as
    // the first.
    const Failure failures[] = {
        {"user32.dll", "GetDC", reinterpret_cast<void*>(&noDC), [](const UI::Control& c) { UI::ClientDC dc(c); },
         L"GetDC failed."},
        {"user32.dll", "GetWindowDC", reinterpret_cast<void*>(&noDC), [](const UI::Control& c) { UI::WindowDC dc(c); },
         L"GetWindowDC failed."},
        {"user32.dll", "BeginPaint", reinterpret_cast<void*>(&noPaintDC),
         [](const UI::Control& c) { UI::PaintDC dc(c); }, L"BeginPaint failed."},
        {"user32.dll", "GetDC", reinterpret_cast<void*>(&noDC), [](const UI::Control&) { UI::ScreenDC dc; },
         L"GetDC failed."},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.text);
        endings.clear();
        // The hook lasts one iteration, so each entry starts again from the real functions.
        ImportHook failing(failure.library, failure.function, failure.replacement);
        EXPECT_EQ(raisedBy([&] { failure.acquire(control); }), failure.text);
        // Nothing was acquired, so nothing is restored or released.
        EXPECT_TRUE(endings.empty());
    }
}

TEST(DCState, EndingASavingDCPutsThePreviousFontBack)
{
    DibCanvas canvas(4, 4, RGB(0, 0, 0));
    const HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_FONT);
    HFONT font = CreateFontW(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    {
        UI::DC dc(canvas.dc());
        // The font and the colour are set directly on the handle, and ending the DC must undo both
        // through the saved state.
        SelectObject(dc.handle(), font);
        SetTextColor(dc.handle(), RGB(1, 2, 3));
        ASSERT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font);
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), before);
    EXPECT_NE(GetTextColor(canvas.dc()), RGB(1, 2, 3));
    // The font is deleted only after restoring the DC deselected it.
    DeleteObject(font);
}

TEST(DCState, BorrowedDCKeepsTheColoursAHandlerSet)
{
    DibCanvas canvas(4, 4, RGB(0, 0, 0));
    {
        UI::DC dc = UI::DC::borrow(canvas.dc());
        SetTextColor(dc.handle(), RGB(10, 20, 30));
        SetBkColor(dc.handle(), RGB(40, 50, 60));
        SetDCBrushColor(dc.handle(), RGB(70, 80, 90));
    }
    // A borrowed DC restores nothing, so the colours the handler set stay on the canvas.
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(10, 20, 30));
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(40, 50, 60));
    EXPECT_EQ(GetDCBrushColor(canvas.dc()), RGB(70, 80, 90));
}

}
