#pragma once

#include "ui/DC.h"
#include "ui/Theme.h"

#include <windows.h>

namespace UI {

// Every fill here goes through the stock DC brush, whose colour is set on
// the DC just before.

// Fills a rectangle with one colour.
void fillRect(const DC& dc, const RECT& rect, COLORREF color);

// Fills the ring between outer and inner (inner lies inside outer) with one
// colour; inside inner nothing is touched.
void fillFrame(const DC& dc, const RECT& outer, const RECT& inner, COLORREF color);

// Sets the colours of the text drawn next and of its opaque background.
void setTextColors(const DC& dc, const ColorPair& colors);

// Paints a box: a border ring of borderWidth in borderColor, the interior in
// backColor, and sets the DC's text and background colours for the text the
// caller draws into the interior, which is returned.
RECT drawBox(const DC& dc, const RECT& outer, COLORREF textColor, COLORREF backColor, COLORREF borderColor,
             int borderWidth);

// Paints only the rings of a frame: the border along outer, then backColor up
// to inner; inside inner nothing is touched. Sets the text and background
// colours like drawBox and returns inner.
RECT drawFrame(const DC& dc, const RECT& outer, const RECT& inner, COLORREF textColor, COLORREF backColor,
               COLORREF borderColor, int borderWidth);

// Answers a colour query (WM_CTLCOLOR*) with a background in one colour: the
// brush colour stays set on the system's DC after the handler returns. The
// result is the brush to paint with.
LRESULT answerBrush(WPARAM hdc, COLORREF color);

// Answers a colour query like answerBrush in the pair's background colour,
// and leaves the pair's text and background colours set too.
LRESULT answerColors(WPARAM hdc, const ColorPair& colors);

// The dotted focus rectangle, inset on all four sides.
void drawFocusRect(const DC& dc, RECT rect, int inset);

}
