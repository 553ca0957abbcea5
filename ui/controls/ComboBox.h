#pragma once

#include "ui/DC.h"
#include "ui/controls/HotTrackingControl.h"

#include <vector>

namespace UI::Controls {

// A drop-down list painted entirely from the theme: a "COMBOBOX" of style
// CBS_DROPDOWNLIST whose selection field the control paints itself and whose
// list items are owner-drawn. The native list holds the items' texts too
// (CBS_HASSTRINGS), for screen readers and other programs. The control keeps
// every item's text and the colours that were in force when the item was
// added; items are only appended or all removed together, so item i of the
// native list is item i here.
class ComboBox : public HotTrackingControl {
public:
    // Raises "CreateWindowExW failed." or "GetComboBoxInfo failed.".
    explicit ComboBox(const Window& parent);

    // Also makes the list items as tall as the font; false, keeping the
    // previous font, when the list refuses that height.
    bool setFont(const Font& newFont) override;

    // Appends an item in the colours of the current theme. False, changing
    // nothing, when the native list refuses it.
    bool addItem(const std::wstring& itemText);
    // Removes every item; an empty control is left alone.
    void clear();

protected:
    bool repaintsWhenLeft() const override;

    // The drop-down list window.
    HWND listWindow = nullptr;
    std::vector<std::wstring> itemTexts;
    // Same indices as itemTexts.
    std::vector<ItemColors> itemColors;

private:
    bool isDroppedDown() const;
    bool isItem(UINT index) const;
    void paintSelectionField() const;
    void drawArrow(const DC& dc, const RECT& arrowBox, COLORREF glyph) const;
    void drawListItem(const DRAWITEMSTRUCT& item) const;

    LRESULT onPaint(WPARAM wParam, LPARAM lParam);
    LRESULT onDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT onListColor(WPARAM wParam, LPARAM lParam);
};

}
