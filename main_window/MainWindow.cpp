#include "main_window/MainWindow.h"

#include "main_window/ProgramNames.h"
#include "ui/ControlState.h"
#include "ui/Font.h"
#include "ui/ScreenDC.h"
#include "ui/Theme.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

using ButtonRow = std::vector<UI::Controls::Button*>;

// The widths of a row of buttons gap apart, exactly rowWidth wide together;
// each caption gets the same side padding, negative when the captions are
// wider than the row. The rounding remainder goes to the first button
// (remainderFirst) or else the last.
std::vector<int> rowWidths(const UI::Font& font, const ButtonRow& buttons, int rowWidth, int gap, bool remainderFirst)
{
    const int count = static_cast<int>(buttons.size());
    const int room = rowWidth - (count - 1) * gap;
    std::vector<int> widths;
    for (const UI::Controls::Button* button : buttons) {
        widths.push_back(font.textWidth(button->text()));
    }
    int captions = 0;
    for (const int width : widths) {
        captions += width;
    }
    const int padding = (room - captions) / (2 * count);
    for (int& width : widths) {
        width += 2 * padding;
    }
    int& remainder = remainderFirst ? widths.front() : widths.back();
    remainder += room - captions - 2 * padding * count;
    return widths;
}

// The row's buttons side by side from (x, y), gap apart, rowWidth wide.
void placeRow(const UI::Font& font, const ButtonRow& buttons, int x, int y, int rowWidth, int height, int gap,
              bool remainderFirst)
{
    const std::vector<int> widths = rowWidths(font, buttons, rowWidth, gap, remainderFirst);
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
    , detailsButton(*this, L"De&tails...")
    , editButton(*this, L"&Edit...")
    , restoreButton(*this, L"&Restore...")
    , overrideButton(*this, L"&Override...")
    , closeButton(*this, L"Close")
    , displays(std::make_unique<DisplayList>(list))
    , data(std::make_unique<DisplayData>())
{
    registerMessageHandlers();
    registerCommandHandlers();
    registerEditKeys();
    applyTheme();
    initializeView();
    setMonitorKeys(nullptr);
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
    detailsButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onDetails));
    editButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onEdit));
    overrideButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onOverride));
    restoreButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &MainWindow::onRestore));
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

    setIcon(L"ICON");

    displayLabel.setFont(uiFont);
    displayLabel.move(m, m);
    displayLabel.resize(uiFont.textWidth(displayLabel.text()), ch);

    displaySelector.setFont(uiFont);
    displaySelector.move(displayLabel.right() + s, displayLabel.y());

    dataGroup.setFont(uiFont);
    dataGroup.move(displayLabel.x(), displaySelector.y() + ch + 2 * m);

    placeRow(uiFont, {&readEdidButton, &readDisplayIdButton, &saveFileButton}, dataGroup.x() + b + m,
             dataGroup.y() + b + 2 * m, dataWidth, ch, g, false);

    dataView.setFont(dataFont);
    dataView.move(readEdidButton.x(), readEdidButton.bottom() + m);
    dataView.resize(dataWidth, dataHeight);

    placeRow(uiFont, {&loadFileButton, &writeEdidButton, &writeDisplayIdButton}, dataView.x(), dataView.bottom() + m,
             dataWidth, ch, g, true);
    const ButtonRow commands = commandRow();
    placeRow(uiFont, commands, dataView.x(), loadFileButton.bottom() + m, dataWidth, ch, g, false);

    dataGroup.resizeTo(dataView.right() + b + m, commands.back()->bottom() + b + m);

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

std::vector<UI::Controls::Button*> MainWindow::commandRow()
{
    return {&detailsButton, &editButton, &restoreButton, &overrideButton};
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
