#pragma once

#include "ui/controls/HotTrackingControl.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace UI::Controls {

// A list with columns and one selected row: the common controls' list view
// in report view with full-row selection, so that screen readers read it as
// a list. It is themed here and nowhere else: the rows in the list items'
// colours of the theme (the combo box's list's), the dark visual style, the header painted through its custom
// draw in the button's colours, and a border in the text box's state
// colours. The arrow keys, Home,
// End and the first letter move the selection; a change of the selected row
// runs the LVN_ITEMCHANGED notification handler.
class ListView : public HotTrackingControl {
public:
    struct Column {
        std::wstring caption;
        // At 96 dpi; the theme's DPI scales it.
        int width = 0;
    };

    // Raises "InitCommonControlsEx failed." or "CreateWindowExW failed.".
    explicit ListView(const Window& parent);

    // Replaces the columns; the rows keep no cells of removed columns.
    bool setColumns(const std::vector<Column>& newColumns);
    // Appends a row, one cell a column; false when the list refuses it.
    bool addRow(const std::vector<std::wstring>& cells);
    bool clear();
    int rowCount() const;
    std::wstring cell(int row, int column) const;
    // -1 when no row is selected.
    int selectedRow() const;
    // Selects and focuses a row and scrolls it into view; -1 selects none.
    bool select(int row);
    bool setTheme(const Theme& newTheme) override;

    // The header control of the columns' captions.
    HWND header() const;

protected:
    // A column's width at the theme's DPI.
    int scaledWidth(const Column& column) const;

    std::vector<Column> columns;

private:
    // The ring around the list: as wide as the widest border of the theme,
    // so that the client area stays put when the state changes.
    int ringWidth() const;
    // Resizes the client area to the ring of the current theme.
    void refitFrame() const;

    // The header's custom draw: an answer for each stage.
    LRESULT paintHeader(const NMCUSTOMDRAW& draw) const;
    // The list's custom draw: every row in the list items' colours, the
    // selected one in their selected pair.
    LRESULT paintRow(NMLVCUSTOMDRAW& draw) const;

    LRESULT onNotify(WPARAM wParam, LPARAM lParam);
    LRESULT onReflectedNotify(WPARAM wParam, LPARAM lParam);
    LRESULT onNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT onNcPaint(WPARAM wParam, LPARAM lParam);
};

}
