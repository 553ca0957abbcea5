#include "support/DibCanvas.h"
#include "support/ImportHook.h"
#include "support/Raised.h"
#include "support/UiTestSupport.h"
#include "ui/ClientDC.h"
#include "ui/Control.h"
#include "ui/PaintDC.h"
#include "ui/ScreenDC.h"
#include "ui/Window.h"
#include "ui/WindowDC.h"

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
        realRestoreDC = restoreHook.original<decltype(&RestoreDC)>();
        realReleaseDC = releaseHook.original<decltype(&ReleaseDC)>();
        realEndPaint = endPaintHook.original<decltype(&EndPaint)>();
        ASSERT_TRUE(control.resize(40, 20));
    }

    UI::Window window{uniqueClassName(), L"DC test", WS_OVERLAPPEDWINDOW, 0};
    UI::Control control{window, L"STATIC", L"", 0};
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
            UI::DC copy = *holder;
            UI::DC second = copy;
        }
        EXPECT_TRUE(endings.empty()) << "a copy ended the DC while another holder lives";
        holder.reset();
        const HWND releasedWith = kind.ofControl ? control.handle() : nullptr;
        const std::vector<Ending> expected{{"RestoreDC", nullptr, dc}, {kind.release, releasedWith, dc}};
        EXPECT_EQ(endings, expected);
        ASSERT_EQ(restoredStates.size(), 1u);
        EXPECT_GT(restoredStates[0], 0) << "the state SaveDC answered is the one restored";
    }
}

TEST_F(DCEndingTest, SavingFormOfALentDCRestoresOnceAndReleasesNothing)
{
    DibCanvas canvas(4, 4, RGB(0, 0, 0));
    {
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
        ImportHook failing(failure.library, failure.function, failure.replacement);
        EXPECT_EQ(raisedBy([&] { failure.acquire(control); }), failure.text);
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
        SelectObject(dc.handle(), font);
        SetTextColor(dc.handle(), RGB(1, 2, 3));
        ASSERT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font);
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), before);
    EXPECT_NE(GetTextColor(canvas.dc()), RGB(1, 2, 3));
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
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(10, 20, 30));
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(40, 50, 60));
    EXPECT_EQ(GetDCBrushColor(canvas.dc()), RGB(70, 80, 90));
}

constexpr COLORREF sentinel = RGB(0x12, 0x34, 0x56);
constexpr COLORREF border = RGB(0xFF, 0, 0);
constexpr COLORREF back = RGB(0, 0xFF, 0);
constexpr COLORREF text = RGB(0, 0, 0xFF);

// The pixels of canvas inside outer but outside inner all have color.
bool ringFilled(const DibCanvas& canvas, const RECT& outer, const RECT& inner, COLORREF color)
{
    for (int y = outer.top; y < outer.bottom; ++y) {
        for (int x = outer.left; x < outer.right; ++x) {
            const bool inside = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
            if (!inside && canvas.pixel(x, y) != color) {
                return false;
            }
        }
    }
    return true;
}

TEST(BoxDrawing, FillFrameWithInnerEqualToOuterPaintsNothing)
{
    DibCanvas canvas(20, 20, sentinel);
    UI::DC dc(canvas.dc());
    const RECT box{2, 3, 15, 17};
    SetDCBrushColor(dc.handle(), border);
    EXPECT_TRUE(dc.fillFrame(box, box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH))));
    EXPECT_TRUE(canvas.filled({0, 0, 20, 20}, sentinel));
}

TEST(BoxDrawing, FillFramePaintsExactlyTheRing)
{
    DibCanvas canvas(20, 20, sentinel);
    UI::DC dc(canvas.dc());
    const RECT outer{2, 3, 15, 17};
    const RECT inner{4, 6, 12, 14};
    SetDCBrushColor(dc.handle(), border);
    dc.fillFrame(outer, inner, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    EXPECT_TRUE(ringFilled(canvas, outer, inner, border));
    EXPECT_TRUE(canvas.filled(inner, sentinel));
    EXPECT_TRUE(ringFilled(canvas, {0, 0, 20, 20}, outer, sentinel));
}

TEST(BoxDrawing, DrawBoxPaintsTheRingAndInteriorAndReturnsTheInterior)
{
    DibCanvas canvas(110, 40, sentinel);
    UI::DC dc(canvas.dc());
    const RECT outer{5, 5, 105, 35}; // 100 x 30
    const RECT interior = UI::drawBox(dc, outer, text, back, border, 2);
    const RECT expected{7, 7, 103, 33}; // 96 x 26
    EXPECT_TRUE(EqualRect(&interior, &expected));
    EXPECT_TRUE(ringFilled(canvas, outer, interior, border));
    EXPECT_TRUE(canvas.filled(interior, back));
    EXPECT_TRUE(ringFilled(canvas, {0, 0, 110, 40}, outer, sentinel));
    EXPECT_EQ(GetTextColor(dc.handle()), text);
    EXPECT_EQ(GetBkColor(dc.handle()), back);
}

TEST(BoxDrawing, DrawBoxWithoutBorderFillsOnlyTheInterior)
{
    DibCanvas canvas(30, 30, sentinel);
    UI::DC dc(canvas.dc());
    const RECT outer{5, 5, 25, 25};
    const RECT interior = UI::drawBox(dc, outer, text, back, border, 0);
    EXPECT_TRUE(EqualRect(&interior, &outer));
    EXPECT_TRUE(canvas.filled(outer, back));
    EXPECT_TRUE(ringFilled(canvas, {0, 0, 30, 30}, outer, sentinel));
}

TEST(BoxDrawing, DrawFramePaintsBothRingsAndLeavesTheInnerAlone)
{
    DibCanvas canvas(40, 40, sentinel);
    UI::DC dc(canvas.dc());
    const RECT outer{2, 2, 38, 38};
    const RECT middle{3, 3, 37, 37};
    const RECT inner{7, 9, 33, 31};
    const RECT returned = UI::drawFrame(dc, outer, inner, text, back, border, 1);
    EXPECT_TRUE(EqualRect(&returned, &inner));
    EXPECT_TRUE(ringFilled(canvas, outer, middle, border));
    EXPECT_TRUE(ringFilled(canvas, middle, inner, back));
    EXPECT_TRUE(canvas.filled(inner, sentinel));
    EXPECT_EQ(GetTextColor(dc.handle()), text);
    EXPECT_EQ(GetBkColor(dc.handle()), back);
}

}
