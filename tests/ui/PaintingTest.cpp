/*
 * Tests the box-drawing helpers and the colour-query reply in UI::Painting by drawing onto a
 * DibCanvas filled first with a sentinel colour, so any pixel a helper touched shows up. fillFrame
 * paints the ring between two rectangles, and drawBox paints a border ring and fills the interior.
 * drawFrame paints a border ring and then a background ring down to an inner rectangle. The
 * drawing calls leave the given text and background colours set on the DC.
 */
#include "ui/Painting.h"
#include "ui/DC.h"
#include "ui/support/DibCanvas.h"

#include <gtest/gtest.h>

namespace {

// A colour none of the helpers is given, so it marks pixels left untouched.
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
    UI::fillFrame(dc, box, box, border);
    // Equal rectangles leave an empty ring, so the whole canvas must still be sentinel.
    EXPECT_TRUE(canvas.filled({0, 0, 20, 20}, sentinel));
}

TEST(BoxDrawing, FillFramePaintsExactlyTheRing)
{
    DibCanvas canvas(20, 20, sentinel);
    UI::DC dc(canvas.dc());
    const RECT outer{2, 3, 15, 17};
    const RECT inner{4, 6, 12, 14};
    UI::fillFrame(dc, outer, inner, border);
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
    // A 2-pixel border takes 2 from each side: 100 x 30 becomes 96 x 26, moved in by 2 to {7, 7,
    // 103, 33}.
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
    // The 1-pixel border ring lies between outer and middle, and the background fills from middle
    // down to inner.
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

TEST(ColorQueryAnswer, LeavesThePairAndTheBrushColourSetOnTheSystemsDC)
{
    DibCanvas canvas(4, 4, sentinel);
    const LRESULT brush = UI::answerColors(reinterpret_cast<WPARAM>(canvas.dc()), {text, back});
    // The reply is the stock DC brush given back as the message result, with its colour set to the
    // background passed in.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(DC_BRUSH));
    EXPECT_EQ(GetTextColor(canvas.dc()), text);
    EXPECT_EQ(GetBkColor(canvas.dc()), back);
    EXPECT_EQ(GetDCBrushColor(canvas.dc()), back);
}

}
