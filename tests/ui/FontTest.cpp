/*
 * Tests that UI::Font creates the requested GDI font and keeps its text metrics, and that copies
 * share one handle, which the last copy deletes. It also tests that stock fonts are never deleted,
 * that each failing GDI step raises a message and cleans up, and how textWidth and textHeight
 * measure captions and wrapped text. ImportHook swaps the imported DeleteObject and ReleaseDC for
 * recorders that log their argument and then call the real function, so each test can count what
 * was freed. Further hooks make single GDI calls fail on purpose.
 */
#include "ui/Font.h"
#include "ui/support/ImportHook.h"
#include "ui/support/Raised.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

std::vector<HGDIOBJ> deleted;
std::vector<HDC> released;
// Set in SetUp from the hooks, so the recorders can forward to the functions the hooks replaced.
decltype(&DeleteObject) realDeleteObject = nullptr;
decltype(&ReleaseDC) realReleaseDC = nullptr;

BOOL WINAPI recordDeleteObject(HGDIOBJ object)
{
    deleted.push_back(object);
    return realDeleteObject(object);
}

int WINAPI recordReleaseDC(HWND window, HDC dc)
{
    released.push_back(dc);
    return realReleaseDC(window, dc);
}

// Stands in for CreateFontW and fails on every call by returning null.
HFONT WINAPI noFont(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCWSTR)
{
    return nullptr;
}

HGDIOBJ WINAPI refuseFonts(HDC, HGDIOBJ)
{
    return nullptr;
}

BOOL WINAPI noMetrics(HDC, TEXTMETRICW*)
{
    return FALSE;
}

// Records what is deleted and released while a font is made.
class FontTest : public testing::Test {
protected:
    // The hooks are members, so they are already installed here; the logs are global and must be
    // emptied for each test.
    void SetUp() override
    {
        deleted.clear();
        released.clear();
        realDeleteObject = deleteHook.original<decltype(&DeleteObject)>();
        realReleaseDC = releaseHook.original<decltype(&ReleaseDC)>();
    }

    ImportHook deleteHook{"gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&recordDeleteObject)};
    ImportHook releaseHook{"user32.dll", "ReleaseDC", reinterpret_cast<void*>(&recordReleaseDC)};
};

TEST_F(FontTest, IsMadeAsAskedAndMeasuredOnce)
{
    for (int height : {16, 20, 24, 32, 48}) {
        UI::Font font(L"Tahoma", height);
        // Measures the font separately on a memory DC, so the metrics the font reports can be
        // compared with a fresh GetTextMetricsW.
        HDC measuring = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(measuring, font.handle());
        TEXTMETRICW expected{};
        GetTextMetricsW(measuring, &expected);
        SelectObject(measuring, previous);
        DeleteDC(measuring);
        EXPECT_EQ(font.metrics().tmHeight, expected.tmHeight);
        EXPECT_EQ(font.metrics().tmAveCharWidth, expected.tmAveCharWidth);
        // A positive LOGFONT height requests the cell height, so tmHeight may differ from the
        // request only by rounding.
        EXPECT_NEAR(font.metrics().tmHeight, height, 1) << "a positive height asks for the cell height";
        LOGFONTW described{};
        ASSERT_NE(GetObjectW(font.handle(), sizeof(described), &described), 0);
        EXPECT_EQ(described.lfHeight, height);
        EXPECT_EQ(described.lfWeight, FW_NORMAL);
        EXPECT_STREQ(described.lfFaceName, L"Tahoma");
    }
}

TEST_F(FontTest, CopiesShareTheFontAndTheLastOneDeletesIt)
{
    // Held in an optional so that reset() destroys the last copy at a chosen point, between the
    // two checks of the deleted log.
    std::optional<UI::Font> font(std::in_place, L"Consolas", 16);
    const HFONT handle = font->handle();
    {
        UI::Font copy = *font;
        EXPECT_EQ(copy.handle(), handle);
        EXPECT_EQ(copy.metrics().tmHeight, font->metrics().tmHeight);
    }
    // The inner copy is gone but the original still lives, so nothing may have been deleted yet.
    EXPECT_TRUE(deleted.empty());
    font.reset();
    EXPECT_EQ(deleted, std::vector<HGDIOBJ>{handle});
}

TEST_F(FontTest, StockFontIsMeasuredButNeverDeleted)
{
    const HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    {
        UI::Font font = UI::Font::stock(SYSTEM_FONT);
        UI::Font copy = font;
        EXPECT_EQ(font.handle(), stock);
        EXPECT_GT(font.metrics().tmHeight, 0);
    }
    EXPECT_TRUE(deleted.empty());
}

TEST_F(FontTest, MissingStockObjectRaises)
{
    // -1 names no stock object, so GetStockObject returns null.
    EXPECT_EQ(raisedBy([] { UI::Font::stock(-1); }), L"GetStockObject failed.");
}

TEST_F(FontTest, FailedCreationRaisesAndLeavesNothing)
{
    ImportHook failing("gdi32.dll", "CreateFontW", reinterpret_cast<void*>(&noFont));
    EXPECT_EQ(raisedBy([] { UI::Font font(L"Tahoma", 16); }), L"CreateFontW failed.");
    // Creation failed before any font or screen DC existed, so neither recorder may have run.
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(released.empty());
}

TEST_F(FontTest, FailedMeasuringDeletesTheFontAndReleasesTheScreen)
{
    struct Case {
        const char* function;
        void* replacement;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"SelectObject", reinterpret_cast<void*>(&refuseFonts), L"SelectObject failed."},
        {"GetTextMetricsW", reinterpret_cast<void*>(&noMetrics), L"GetTextMetrics failed."},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.function);
        // Cleared for each case because the fixture's SetUp runs only once for the whole loop.
        deleted.clear();
        released.clear();
        // Scoped to one iteration, so the next case starts with the real function back in place.
        ImportHook failing("gdi32.dll", failure.function, failure.replacement);
        EXPECT_EQ(raisedBy([] { UI::Font font(L"Tahoma", 16); }), failure.text);
        EXPECT_EQ(deleted.size(), 1u) << "the new font is deleted exactly once";
        EXPECT_EQ(released.size(), 1u) << "the screen DC is released exactly once";
        if (!deleted.empty()) {
            // GetObjectType answers 0 for a handle that no longer names a GDI object.
            EXPECT_EQ(GetObjectType(deleted[0]), 0u) << "what was deleted is gone";
        }
    }
}

}

namespace {

// Width and height as the controls draw the text: an access key's '&' takes
// no room in a caption, but a message shows it; a wrapped text grows by
// whole lines.
TEST(FontMeasureTest, CaptionWidthLeavesTheAccessKeyMarkOut)
{
    const UI::Font font(L"Tahoma", 16);
    const int plain = font.textWidth(L"Save");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(font.textWidth(L"&Save"), plain);
    // A doubled '&' draws as one visible '&', which is wider than the space it is compared with.
    EXPECT_GT(font.textWidth(L"Save && close"), font.textWidth(L"Save  close"));
    EXPECT_EQ(font.textWidth(L""), 0);
}

TEST(FontMeasureTest, WrappedHeightCountsItsLines)
{
    const UI::Font font(L"Tahoma", 16);
    const int line = font.metrics().tmHeight;
    const std::wstring text = L"The monitor's EDID will be replaced by the loaded one.";
    // One pixel wider than the text fits it on one line; half the width plus one forces at least
    // one wrap, and the height stays a whole number of lines.
    EXPECT_EQ(font.textHeight(text, font.textWidth(text) + 1), line);
    const int wrapped = font.textHeight(text, font.textWidth(text) / 2 + 1);
    EXPECT_GE(wrapped, 2 * line);
    EXPECT_EQ(wrapped % line, 0);
}

TEST(FontMeasureTest, UnmeasurableTextIsZero)
{
    const UI::Font font(L"Tahoma", 16);
    // With SelectObject refusing the font, neither measure can run, and both must report 0 rather
    // than raise.
    ImportHook hook("gdi32.dll", "SelectObject", reinterpret_cast<void*>(&refuseFonts));
    EXPECT_EQ(font.textWidth(L"Save"), 0);
    EXPECT_EQ(font.textHeight(L"Save", 100), 0);
}

}
