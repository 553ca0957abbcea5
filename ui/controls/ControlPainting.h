#pragma once

#include "ui/DC.h"
#include "ui/Theme.h"

#include <windows.h>

namespace UI::Controls {

// The stock brush whose colour SetDCBrushColor sets.
HBRUSH dcBrush();

// Fills a rectangle with one colour through the DC brush.
void fillRect(const DC& dc, const RECT& rect, COLORREF color);

// Answers a colour query (WM_CTLCOLOR*): the pair's text and background
// colours and the brush colour stay set on the system's DC after the
// handler returns. The result is the brush to paint with.
LRESULT answerColors(WPARAM hdc, const ColorPair& colors);

// Whether a colour is dark enough that black drawn on it cannot be seen.
bool isDarkColor(COLORREF color);

// The dotted focus rectangle, inset on all four sides.
void drawFocusRect(const DC& dc, RECT rect, int inset);

}
