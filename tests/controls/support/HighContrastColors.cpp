/*
 * While the object lives, the system colours listed in the table are replaced by the table's
 * values: the constructor records each index with its current colour and sets all the new ones in
 * a single SetSysColors call, and the destructor sets the saved colours back through the same
 * indices.
 */
#include "HighContrastColors.h"

#include <utility>

namespace {

// Pairs of a system colour index and the colour to put in its place.
constexpr std::pair<int, COLORREF> highContrastBlack[] = {
    {COLOR_WINDOW, RGB(0, 0, 0)},        {COLOR_WINDOWTEXT, RGB(255, 255, 255)}, {COLOR_BTNFACE, RGB(0, 0, 0)},
    {COLOR_BTNTEXT, RGB(255, 255, 255)}, {COLOR_HIGHLIGHT, RGB(26, 235, 255)},   {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},  {COLOR_HOTLIGHT, RGB(255, 255, 0)},
};

}

HighContrastColors::HighContrastColors()
{
    std::vector<COLORREF> colors;
    for (const auto& [index, color] : highContrastBlack) {
        indices.push_back(index);
        saved.push_back(GetSysColor(index));
        colors.push_back(color);
    }
    // indices and colors were filled in the same loop, so entry i of each refers to the same
    // system colour.
    SetSysColors(static_cast<int>(indices.size()), indices.data(), colors.data());
}

HighContrastColors::~HighContrastColors()
{
    // saved[i] is the colour indices[i] had before the constructor ran, so each index gets back
    // its own colour.
    SetSysColors(static_cast<int>(indices.size()), indices.data(), saved.data());
}
