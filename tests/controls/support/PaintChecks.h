#pragma once

#include "ui/Theme.h"
#include "ui/support/DibCanvas.h"

#include <gtest/gtest.h>

#include <windows.h>

// Checks of what a control painted, read back from a capture. Each names
// the pixels that differ.

// The colour most pixels of the rectangle have: the fill under any text,
// glyph or focus rectangle.
COLORREF mostCommonColor(const DibCanvas& shot, const RECT& rect);

// A border ring of exactly width pixels in colour along the inside of box
// (the pixel after the ring differs from it), around a face filled in back.
// withRightEdge false leaves the right edge out, where a drop-down button
// may cover it.
testing::AssertionResult paintedBox(const DibCanvas& shot, const RECT& box, COLORREF border, int width, COLORREF back,
                                    bool withRightEdge = true);

// Whether the focus rectangle's left line, inset into box, differs from the
// face in back anywhere.
bool focusLineDrawn(const DibCanvas& shot, const RECT& box, int inset, COLORREF back);

// Each theme variant: the cases of the controls painted enabled only.
struct ThemeCase {
    const char* name;
    UI::Theme (*make)(int);
};

inline constexpr ThemeCase themeCases[] = {
    {"Light", UI::lightTheme},
    {"Dark", UI::darkTheme},
    {"System", UI::systemColorTheme},
};

// Each theme variant, with the control enabled and disabled: the cases of
// the controls whose painting depends on nothing else.
struct ThemeEnabledCase {
    const char* name;
    UI::Theme (*make)(int);
    bool enabled;
};

inline constexpr ThemeEnabledCase themeEnabledCases[] = {
    {"Light", UI::lightTheme, true},        {"LightDisabled", UI::lightTheme, false},
    {"Dark", UI::darkTheme, true},          {"DarkDisabled", UI::darkTheme, false},
    {"System", UI::systemColorTheme, true}, {"SystemDisabled", UI::systemColorTheme, false},
};
