/*
 * Pairs a text box with a reason label and hands each request to one or both. The value lives in
 * the box, and a value counts as refused exactly when the label's text is not empty.
 */
#include "ui/controls/Field.h"

namespace UI::Controls {

Field::Field(const Window& parent)
    : box(parent, L"", WS_TABSTOP | ES_AUTOHSCROLL)
    , reason(parent, L"", DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, &Theme::reason)
{
}

std::wstring Field::value() const
{
    return box.text();
}

bool Field::setValue(const std::wstring& newValue)
{
    return box.setText(newValue);
}

bool Field::refuse(const std::wstring& why)
{
    return reason.setText(why);
}

bool Field::accept()
{
    return reason.setText(L"");
}

bool Field::isRefused() const
{
    return !reason.text().empty();
}

bool Field::place(int x, int y, int boxWidth, int reasonWidth)
{
    const Theme theme = box.theme();
    const int height = theme.controlHeight;
    // The reason's x comes from box.right(), which is called only after the box has been moved and
    // resized, because && runs left to right and stops at the first failure.
    return box.move(x, y) && box.resize(boxWidth, height) && reason.move(box.right() + theme.spacing, y)
        && reason.resize(reasonWidth, height);
}

bool Field::setFont(const Font& font)
{
    // If the box refuses the font, the reason's font is not touched.
    return box.setFont(font) && reason.setFont(font);
}

bool Field::setTheme(const Theme& theme)
{
    return box.setTheme(theme) && reason.setTheme(theme);
}

}
