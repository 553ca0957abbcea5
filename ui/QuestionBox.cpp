/*
 * Builds a warning dialog with a wrapped label beside the system warning icon and one button per
 * caption, each button answering with its own index. layout sizes everything from the theme's DPI
 * and the text, onPaint draws the background and the icon, and ask turns a dismissal into the safe
 * verb.
 */
#include "ui/QuestionBox.h"

#include "ui/DpiFunctions.h"
#include "ui/PaintDC.h"
#include "ui/Painting.h"

#include <algorithm>

namespace UI {

namespace {

constexpr wchar_t questionClass[] = L"OskalQuestion";
// Windows' message boxes: a 32-pixel icon, lines no wider than about
// 45 average characters.
constexpr int iconSize = 32;
constexpr int widestLine = 360;
// OIC_WARNING: the system's warning icon, which LoadImageW draws at any
// size asked for; loaded without LR_SHARED, the copy is ours to destroy.
constexpr WORD warningIcon = 32515;

}

// safeVerb is clamped into range: a safe index of 5 with three captions becomes 2; with no
// captions it becomes 0 and is never used to index verbs.
QuestionBox::QuestionBox(Window& ownerWindow, const std::wstring& caption, const std::wstring& text,
                         const std::vector<std::wstring>& captions, std::size_t safe)
    : Dialog(ownerWindow, questionClass, caption)
    , message(*this, text, DT_WORDBREAK | DT_NOPREFIX)
    , safeVerb(std::min(safe, captions.empty() ? 0 : captions.size() - 1))
{
    adopt(message);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        verbs.push_back(std::make_unique<Controls::Button>(*this, captions[i]));
        adoptAnswer(*verbs.back(), static_cast<int>(i));
    }
    if (!verbs.empty()) {
        defaultButton = verbs[safeVerb].get();
        cancelButton = verbs[safeVerb].get();
    }
    messageHandlers[WM_PAINT] = messageHandler(this, &QuestionBox::onPaint);
}

std::size_t QuestionBox::ask()
{
    const int answer = run();
    // A dismissal, from a quit message or from Esc when there are no buttons, maps to the safe
    // index.
    return answer == dismissed ? safeVerb : static_cast<std::size_t>(answer);
}

void QuestionBox::layout()
{
    const int m = theme.margin;
    const int size = scaleForDpi(iconSize, theme.dpi);
    // The icon is loaded again on every layout, so it follows a DPI change; the previous one is
    // destroyed once no copy holds it.
    loadIcon(size);
    iconRect = {m, m, m + size, m + size};
    // At 144 dpi the cap is 360 * 144 / 96 = 540 pixels; shorter text keeps its one-line width
    // plus one.
    const int lineWidth = std::min(font.textWidth(message.text()) + 1, scaleForDpi(widestLine, theme.dpi));
    const int textHeight = font.textHeight(message.text(), lineWidth);
    const int textLeft = iconRect.right + 2 * m;
    // One line of text beside the icon stands at its middle.
    const int textTop = std::max(m, m + (size - textHeight) / 2);
    // At 96 dpi with a 16-pixel line: 8 + (32 - 16) / 2 = 16; text taller than the icon gives a
    // negative offset, and max keeps it at the margin.
    message.move(textLeft, textTop);
    message.resize(lineWidth, textHeight);

    std::vector<Controls::Button*> row;
    int rowWidth = 0;
    for (const auto& verb : verbs) {
        row.push_back(verb.get());
        rowWidth += buttonWidth(*verb) + theme.spacing;
    }
    // Each button added its width plus spacing, so one spacing comes off: two 80-pixel buttons at
    // 96 dpi need 8 + 168 - 4 + 8 = 180.
    const int clientWidthNeeded = std::max(message.right() + m, m + rowWidth - theme.spacing + m);
    const int rowTop = std::max<int>(message.bottom(), iconRect.bottom) + 2 * m;
    // The row's right edge sits at the right margin, so the buttons are right-aligned when the
    // text is wider than the row.
    placeButtons(row, clientWidthNeeded - m, rowTop);
    setClientSize(clientWidthNeeded, rowTop + theme.buttonHeight + m);
}

Control* QuestionBox::firstFocus() const
{
    return verbs.empty() ? nullptr : verbs[safeVerb].get();
}

void QuestionBox::loadIcon(int size)
{
    IconHandle loaded(static_cast<HICON>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(warningIcon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    if (!loaded) {
        throw L"LoadImageW failed.";
    }
    icon = loaded;
}

LRESULT QuestionBox::onPaint(WPARAM, LPARAM)
{
    PaintDC paint(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    fillRect(paint, client, theme.windowColor);
    DrawIconEx(paint.handle(), iconRect.left, iconRect.top, icon.get(), iconRect.right - iconRect.left,
               iconRect.bottom - iconRect.top, 0, nullptr, DI_NORMAL);
    return 0;
}

}
