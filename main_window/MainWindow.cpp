#include "main_window/MainWindow.h"

#include "main_window/ProgramNames.h"
#include "ui/ControlState.h"
#include "ui/Font.h"
#include "ui/ScreenDC.h"
#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// No sizing border and no maximise box: the user cannot resize the window.
constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD dataViewStyle =
    WS_TABSTOP | ES_WANTRETURN | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
// One line of the dump: 16 bytes of two digits each and 15 spaces.
constexpr int dumpColumns = 47;
constexpr int dumpLines = 16;
// The selection field is this much lower than a control, so that with its
// frame it is exactly as tall as the buttons.
constexpr int selectionFieldInset = 6;

// A glyph's ink does not fill its cell: the dump's first column starts at
// least the digits' smallest left bearing inside the text, its last column
// ends at least their smallest right bearing before the text's end. The
// difference, added on the right, gives the dump the same least blank on
// both sides. 0 when the font tells no bearings (a bitmap font fills its
// cells).
int bearingDifference(const UI::Font& font)
{
    UI::ScreenDC screen;
    if (!SelectObject(screen.handle(), font.handle())) {
        return 0;
    }
    int left = INT_MAX;
    int right = INT_MAX;
    for (const wchar_t digit : std::wstring_view(L"0123456789ABCDEF")) {
        ABC widths{};
        if (!GetCharABCWidthsW(screen.handle(), digit, digit, &widths)) {
            return 0;
        }
        left = std::min(left, widths.abcA);
        right = std::min(right, widths.abcC);
    }
    return std::max(left - right, 0);
}

struct RowWidths {
    int first = 0;
    int second = 0;
    int third = 0;
};

// Three buttons side by side, gaps included, exactly rowWidth wide; each
// caption gets the same side padding, negative when the captions are wider
// than the row. The rounding remainder goes to the button named by
// remainderFirst (the first) or else the third.
RowWidths buttonRow(const UI::Font& font, const UI::Controls::Button& first, const UI::Controls::Button& second,
                    const UI::Controls::Button& third, int rowWidth, int gap, bool remainderFirst)
{
    const int w1 = font.textWidth(first.text());
    const int w2 = font.textWidth(second.text());
    const int w3 = font.textWidth(third.text());
    const int padding = (rowWidth - 2 * gap - w1 - w2 - w3) / 6;
    RowWidths row;
    if (remainderFirst) {
        row.third = w3 + 2 * padding;
        row.second = w2 + 2 * padding;
        row.first = rowWidth - 2 * gap - row.third - row.second;
    } else {
        row.first = w1 + 2 * padding;
        row.second = w2 + 2 * padding;
        row.third = rowWidth - 2 * gap - row.first - row.second;
    }
    return row;
}

// The row's buttons side by side from (x, y), gap apart, in its widths.
void placeRow(const UI::Font& font, const std::array<UI::Controls::Button*, 3>& buttons, const RowWidths& row, int x,
              int y, int height, int gap)
{
    const std::array<int, 3> widths = {row.first, row.second, row.third};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setFont(font);
        buttons[i]->move(x, y);
        buttons[i]->resize(widths[i], height);
        x = buttons[i]->right() + gap;
        y = buttons[i]->y();
    }
}

}

MainWindow::MainWindow(const DisplayList& list)
    : Window(ProgramNames::windowClassName, ProgramNames::windowTitle, windowStyle, 0)
    , displayLabel(*this, L"Display:")
    , displaySelector(*this)
    , dataGroup(*this, L" Data ")
    , readEdidButton(*this, L"Read EDID")
    , readDisplayIdButton(*this, L"Read DisplayID")
    , saveFileButton(*this, L"Save file...")
    , dataView(*this, L"", dataViewStyle)
    , loadFileButton(*this, L"Load file...")
    , writeEdidButton(*this, L"Write EDID")
    , writeDisplayIdButton(*this, L"Write DisplayID")
    , closeButton(*this, L"Close")
    , displays(std::make_unique<DisplayList>(list))
    , data(std::make_unique<DisplayData>())
{
    registerMessageHandlers();
    registerCommandHandlers();
    applyTheme();
    initializeView();
    layout(true);
    centerOnWorkArea();
    ShowWindow(hwnd, SW_SHOW);
}

void MainWindow::registerMessageHandlers()
{
    messageHandlers[WM_SIZE] = UI::messageHandler(this, &MainWindow::onSize);
    messageHandlers[WM_CLOSE] = UI::messageHandler(this, &MainWindow::onCloseRequest);
    messageHandlers[WM_SYSCOLORCHANGE] = UI::messageHandler(this, &MainWindow::onAppearanceChange);
    messageHandlers[WM_SETTINGCHANGE] = UI::messageHandler(this, &MainWindow::onAppearanceChange);
    messageHandlers[WM_DPICHANGED] = UI::messageHandler(this, &MainWindow::onDpiChanged);
    messageHandlers[WM_THEMECHANGED] = UI::messageHandler(this, &MainWindow::onAppearanceChange);
}

void MainWindow::registerCommandHandlers()
{
    displaySelector.setNotificationHandler(CBN_SELCHANGE, UI::commandHandler(this, &MainWindow::onDisplaySelected));
    readEdidButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onReadEdid));
    readDisplayIdButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onReadDisplayId));
    saveFileButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onSaveFile));
    loadFileButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onLoadFile));
    writeEdidButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onWriteEdid));
    writeDisplayIdButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onWriteDisplayId));
    closeButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onClose));
    commandHandlers[IDOK] = UI::commandHandler(this, &MainWindow::onDefaultCommand);
    commandHandlers[IDCANCEL] = UI::commandHandler(this, &MainWindow::onClose);
}

LRESULT MainWindow::onSize(WPARAM, LPARAM)
{
    // Showing the window, and fitting it around its controls, each send a
    // WM_SIZE for a size that is laid out already (Wine even two for one
    // resize); laying out again would only redo the same moves, with their
    // repaints, before the window first appears.
    if (currentLayoutBasis() != laidOutFor) {
        layout(false);
    }
    return 0;
}

MainWindow::LayoutBasis MainWindow::currentLayoutBasis() const
{
    return {clientWidth, clientHeight, dpi};
}

LRESULT MainWindow::onCloseRequest(WPARAM, LPARAM)
{
    // The default processing would destroy the native window; the message
    // loop ends on the flag and destroys this object instead.
    onClose();
    return 0;
}

LRESULT MainWindow::onAppearanceChange(WPARAM, LPARAM lParam, UINT message)
{
    if (UI::appearanceChanged(message, lParam)) {
        applyTheme();
    }
    return 0;
}

LRESULT MainWindow::onDpiChanged(WPARAM, LPARAM)
{
    // The base's observer has read the new DPI already. The suggested
    // rectangle is not used, so the window keeps its top-left corner.
    applyTheme();
    layout(true);
    return 0;
}

void MainWindow::onClose()
{
    closed = true;
    result = 0;
}

void MainWindow::onDefaultCommand() {}

bool MainWindow::layout(bool resizeWindow)
{
    const UI::Theme metrics = theme;
    const int m = metrics.margin;
    const int s = metrics.spacing;
    const int p = metrics.padding;
    const int ch = metrics.controlHeight;
    const int g = metrics.gap;
    const int b = metrics.groupBox.borderWidth[UI::ControlState::Normal];

    const UI::Font uiFont(metrics.fontFace, metrics.fontHeight);
    const UI::Font dataFont(L"Consolas", metrics.fontHeight);

    const int dataWidth = dumpColumns * dataFont.textWidth(L"0") + 2 * p + bearingDifference(dataFont);
    const int dataHeight = dumpLines * static_cast<int>(dataFont.metrics().tmHeight) + 2 * p;
    const RowWidths upper = buttonRow(uiFont, readEdidButton, readDisplayIdButton, saveFileButton, dataWidth, g, false);
    const RowWidths lower =
        buttonRow(uiFont, loadFileButton, writeEdidButton, writeDisplayIdButton, dataWidth, g, true);

    setIcon(L"ICON");

    displayLabel.setFont(uiFont);
    displayLabel.move(m, m);
    displayLabel.resize(uiFont.textWidth(displayLabel.text()), ch);

    displaySelector.setFont(uiFont);
    displaySelector.move(displayLabel.right() + s, displayLabel.y());

    dataGroup.setFont(uiFont);
    dataGroup.move(displayLabel.x(), displaySelector.y() + ch + 2 * m);

    placeRow(uiFont, {&readEdidButton, &readDisplayIdButton, &saveFileButton}, upper, dataGroup.x() + b + m,
             dataGroup.y() + b + 2 * m, ch, g);

    dataView.setFont(dataFont);
    dataView.move(readEdidButton.x(), readEdidButton.bottom() + m);
    dataView.resize(dataWidth, dataHeight);

    placeRow(uiFont, {&loadFileButton, &writeEdidButton, &writeDisplayIdButton}, lower, dataView.x(),
             dataView.bottom() + m, ch, g);

    dataGroup.resizeTo(writeDisplayIdButton.right() + b + m, writeDisplayIdButton.bottom() + b + m);

    closeButton.setFont(uiFont);
    closeButton.move(dataGroup.right() - metrics.buttonWidth, dataGroup.bottom() + m);
    closeButton.resize(metrics.buttonWidth, metrics.buttonHeight);

    if (resizeWindow) {
        const LayoutBasis fitted{closeButton.right() + m, closeButton.bottom() + m, dpi};
        // Only the selector waits for the size: the WM_SIZE that fitting
        // causes lays out again only for a size the window did not take.
        laidOutFor = fitted;
        setClientSize(fitted.clientWidth, fitted.clientHeight);
    }
    sizeSelector(m, ch);
    laidOutFor = currentLayoutBasis();
    return true;
}

void MainWindow::sizeSelector(int margin, int controlHeight)
{
    // The window height of a drop-down list is the room its list may open
    // into: down to the bottom margin of the client area.
    const int selectorWidth = clientWidth - displaySelector.x() - margin;
    if (SendMessageW(displaySelector.handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     controlHeight - selectionFieldInset)
        != CB_ERR) {
        displaySelector.resize(selectorWidth, clientHeight - margin - displaySelector.y());
    }
}
