/*
 * Checks of painted pixels in a DibCanvas capture that come back as gtest results describing the
 * pixel that is off. paintedBox steps inward from the middle of each edge to check a border ring
 * of the given width, then uses mostCommonColor to check the face colour. focusLineDrawn looks
 * along a single pixel column for anything other than the face colour.
 */
#include "PaintChecks.h"

#include <map>
#include <sstream>

namespace {

std::string hex(COLORREF color)
{
    std::ostringstream text;
    // A COLORREF stores 0x00BBGGRR; this reorders it to RRGGBB without zero padding, so
    // RGB(255,0,128) prints as #ff0080 and RGB(0,0,255) as #ff.
    text << std::hex << GetRValue(color) * 0x10000 + GetGValue(color) * 0x100 + GetBValue(color);
    return "#" + text.str();
}

// The strips of one edge: offset 0 is the outermost pixel row or column.
struct Edge {
    const char* name;
    POINT start; // outermost pixel of the edge
    // The one-pixel step from the edge toward the inside of the box.
    POINT inward;
};

}

COLORREF mostCommonColor(const DibCanvas& shot, const RECT& rect)
{
    // The rectangle is half-open: right and bottom are not counted.
    std::map<COLORREF, int> counts;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            ++counts[shot.pixel(x, y)];
        }
    }
    COLORREF common = 0;
    int most = -1;
    for (const auto& [color, count] : counts) {
        // The comparison is strict and the map iterates in ascending colour order, so a tie goes
        // to the smallest COLORREF; an empty rectangle yields 0.
        if (count > most) {
            common = color;
            most = count;
        }
    }
    return common;
}

testing::AssertionResult paintedBox(const DibCanvas& shot, const RECT& box, COLORREF border, int width, COLORREF back,
                                    bool withRightEdge)
{
    // The top and bottom edges are read three quarters along, clear of a
    // group box's caption.
    const int alongX = box.left + 3 * (box.right - box.left) / 4;
    const int middleY = (box.top + box.bottom) / 2;
    const Edge edges[] = {
        {"left", {box.left, middleY}, {1, 0}},
        {"top", {alongX, box.top}, {0, 1}},
        {"bottom", {alongX, box.bottom - 1}, {0, -1}},
        {"right", {box.right - 1, middleY}, {-1, 0}},
    };
    for (const Edge& edge : edges) {
        // The only edge whose inward step has negative x is the right edge.
        if (!withRightEdge && edge.inward.x < 0) {
            continue;
        }
        // Offsets 0 through width-1 must be the border and offset width must not be; with width 2,
        // pixels 0 and 1 are border and pixel 2 is not.
        for (int offset = 0; offset <= width; ++offset) {
            const COLORREF seen =
                shot.pixel(edge.start.x + offset * edge.inward.x, edge.start.y + offset * edge.inward.y);
            const bool inRing = offset < width;
            if ((seen == border) != inRing) {
                return testing::AssertionFailure() << edge.name << " edge, " << offset << " pixels in: " << hex(seen)
                                                   << ", border " << hex(border) << " of width " << width;
            }
        }
    }
    RECT face = box;
    // Example: a 100-pixel-wide box with a 1-pixel border gives a 98-wide face, which the
    // right-edge trim below narrows by 25 to 73.
    InflateRect(&face, -width, -width);
    if (!withRightEdge) {
        face.right -= (box.right - box.left) / 4;
    }
    // Taking the most common colour instead of requiring every pixel lets text and glyphs on the
    // face pass.
    const COLORREF fill = mostCommonColor(shot, face);
    if (fill != back) {
        return testing::AssertionFailure() << "face " << hex(fill) << ", expected " << hex(back);
    }
    return testing::AssertionSuccess();
}

bool focusLineDrawn(const DibCanvas& shot, const RECT& box, int inset, COLORREF back)
{
    // A one-pixel column at x = left+inset that leaves out the end pixel at each end, so the
    // horizontal lines of the focus rectangle do not count.
    const RECT line{box.left + inset, box.top + inset + 1, box.left + inset + 1, box.bottom - inset - 1};
    return !shot.filled(line, back);
}
