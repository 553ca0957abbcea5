/*
 * Builds the themes the toolkit draws with: scaledTheme fixes every size for one DPI, coloredTheme
 * adds the colours of one palette, and lightTheme, darkTheme and systemColorTheme each pick a
 * palette and a conversion. selectTheme chooses among them from high contrast, the Windows version
 * and the dark-mode setting, and appearanceChanged tells which messages call for choosing again.
 * The light and dark palettes are fixed tables; the system palette reads live colours at the
 * moment a theme is made.
 */
#include "ui/Theme.h"

#include "ui/DarkMode.h"
#include "ui/DpiFunctions.h"
#include "ui/WindowsVersion.h"

#include <array>
#include <cstdint>
#include <cwchar>

namespace UI {

namespace {

// The colours of one variant, as #RRGGBB values or as GetSysColor indices.
// Item colour rows hold normal, selected and disabled as text, back pairs.
template <class Color>
struct Palette {
    using Row = std::array<Color, controlStateCount>;
    // The dialog background, copied to windowColor.
    Color window;
    // Per-state rows: one colour for each ControlState, in its numeric order.
    Row buttonText, buttonBack, buttonBorder;
    Row comboText, comboBack, comboBorder;
    Row listItems;
    Row textBoxItems;
    Row groupBoxItems; // also the label's
    Row groupBoxBorder;
    Row textBoxBorder;
    Row reasonItems;
    Row checkText, checkBack, checkBorder;
};

// Aggregate initialisation is positional: each braced row lands in the Palette member at the same
// place, so adding a member means adding a row at that place in all three palettes.
constexpr Palette<std::uint32_t> lightPalette{
    0xF0F0F0,
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x838383},
    {0xE1E1E1, 0xE1E1E1, 0xE5F1FB, 0xE5F1FB, 0xCCE4F7, 0xCCCCCC},
    {0xADADAD, 0x0078D7, 0x0078D7, 0x0078D7, 0x005499, 0xBFBFBF},
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x838383},
    {0xE1E1E1, 0xE1E1E1, 0xE5F1FB, 0xE5F1FB, 0xCCE4F7, 0xCCCCCC},
    {0xADADAD, 0xADADAD, 0x0078D7, 0x0078D7, 0x005499, 0xBFBFBF},
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0x0078D7, 0x838383, 0xCCCCCC},
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0x0078D7, 0x838383, 0xCCCCCC},
    {0x000000, 0xF0F0F0, 0xFFFFFF, 0x0078D7, 0x838383, 0xF0F0F0},
    {0xADADAD, 0xADADAD, 0xADADAD, 0xADADAD, 0xADADAD, 0xBFBFBF},
    {0xADADAD, 0x0078D7, 0x171717, 0x0078D7, 0x005499, 0xBFBFBF},
    {0xC42B1C, 0xF0F0F0, 0xFFFFFF, 0x0078D7, 0x838383, 0xF0F0F0},
    {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x838383},
    {0xFFFFFF, 0xFFFFFF, 0xE5F1FB, 0xE5F1FB, 0xCCE4F7, 0xF0F0F0},
    {0x333333, 0x333333, 0x0078D7, 0x0078D7, 0x005499, 0xBFBFBF},
};

constexpr Palette<std::uint32_t> darkPalette{
    0x000000,
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x838383},
    {0x333333, 0x333333, 0x454545, 0x454545, 0x666666, 0x333333},
    {0x9B9B9B, 0xFFFFFF, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x404040},
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x838383},
    {0x333333, 0x333333, 0x454545, 0x454545, 0x666666, 0x333333},
    {0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x404040},
    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x333333},
    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x333333},
    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x000000},
    {0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x9B9B9B, 0x404040},
    {0x9B9B9B, 0xFFFFFF, 0xC8C8C8, 0x9B9B9B, 0x9B9B9B, 0x404040},
    {0xFF99A4, 0x000000, 0xFFFFFF, 0x0078D7, 0x838383, 0x000000},
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x838383},
    {0x333333, 0x333333, 0x454545, 0x454545, 0x666666, 0x333333},
    {0x9B9B9B, 0xFFFFFF, 0xC8C8C8, 0xFFFFFF, 0x9B9B9B, 0x404040},
};

// Holds GetSysColor indices, resolved only when a theme is built, so changed system colours need a
// new theme; appearanceChanged reports WM_SYSCOLORCHANGE for that.
constexpr Palette<int> systemPalette{
    COLOR_BTNFACE,
    {COLOR_BTNTEXT, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT},
    {COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE},
    {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT},
    {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT},
    {COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE},
    {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_GRAYTEXT},
    {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_WINDOW},
    {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_WINDOW},
    {COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_BTNFACE},
    {COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT},
    {COLOR_BTNTEXT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_BTNTEXT, COLOR_GRAYTEXT},
    {COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT, COLOR_BTNFACE},
    {COLOR_WINDOWTEXT, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT, COLOR_GRAYTEXT},
    {COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW, COLOR_BTNFACE, COLOR_BTNFACE},
    {COLOR_WINDOWTEXT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_HOTLIGHT, COLOR_GRAYTEXT},
};

// Border widths grow in whole pixels: 1 up to 191 dpi, 2 up to 287, then 3.
int unitFor(int dpi)
{
    // 1 * dpi / 96 in int arithmetic: 96 and 144 give 1, 192 gives 2, 288 gives 3.
    return scaleForDpi(1, dpi);
}

COLORREF hexColor(std::uint32_t rrggbb)
{
    // COLORREF keeps red in the low byte, so the bytes are reordered: 0x123456 becomes RGB(0x12,
    // 0x34, 0x56), stored as 0x563412.
    return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

COLORREF systemColor(int index)
{
    return GetSysColor(index);
}

template <class Color, class Convert>
PerState<COLORREF> stateColors(const typename Palette<Color>::Row& row, Convert convert)
{
    PerState<COLORREF> colors;
    // Index i is the state's numeric value, the same index PerState uses, so the row order must
    // follow the ControlState enumeration.
    for (std::size_t i = 0; i < controlStateCount; ++i) {
        colors.values[i] = convert(row[i]);
    }
    return colors;
}

template <class Color, class Convert>
ItemColors itemColors(const typename Palette<Color>::Row& row, Convert convert)
{
    // Only the first six entries are read, as three text and back pairs.
    return {{convert(row[0]), convert(row[1])}, {convert(row[2]), convert(row[3])}, {convert(row[4]), convert(row[5])}};
}

PerState<int> sameWidths(int width)
{
    PerState<int> widths;
    // Every state gets the same width; lightTheme then widens the focused one.
    widths.values.fill(width);
    return widths;
}

// Fonts, metrics, border widths and focus fields: the same in every variant.
Theme scaledTheme(int dpi)
{
    const auto scaled = [dpi](int pixels) { return scaleForDpi(pixels, dpi); };
    const int unit = unitFor(dpi);
    Theme theme;
    theme.dpi = dpi;
    theme.fontFace = L"Tahoma";
    // At 144 dpi: font 24, margin 12, spacing and padding 6.
    theme.fontHeight = scaled(16);
    theme.margin = scaled(8);
    theme.spacing = scaled(4);
    theme.padding = scaled(4);
    // The text line with the padding above and below, less one pixel: 23
    // pixels at 96 dpi, the height Windows gives its own push buttons and
    // drop-down lists.
    theme.controlHeight = theme.fontHeight - 1 + 2 * theme.padding;
    theme.gap = scaled(2);
    // Four font heights plus four paddings: 80 pixels at 96 dpi, 120 at 144.
    theme.buttonWidth = 4 * theme.fontHeight + 4 * theme.padding;
    // Buttons share the control height: 35 at 144 dpi (24 - 1 + 2 * 6).
    theme.buttonHeight = theme.controlHeight;
    theme.button.borderWidth = sameWidths(unit);
    theme.button.focusRect = true;
    theme.button.focusInset = 2 * unit;
    // The width of a scroll bar arrow at this DPI, or at the system DPI when the per-monitor
    // functions are absent.
    theme.comboArrowWidth = dpiFunctions().systemMetric(SM_CXVSCROLL, dpi);
    theme.comboBox.borderWidth = sameWidths(unit);
    theme.comboBox.focusRect = true;
    // The selection field's text starts at padding; one pixel less puts the
    // dotted line in the column just before the text, so the focus rectangle
    // frames the text without covering its first column.
    theme.comboBox.focusInset = theme.padding - 1;
    theme.comboList.focusRect = true;
    theme.comboList.focusInset = 0;
    theme.groupBox.borderWidth = sameWidths(unit);
    theme.textBox.borderWidth = sameWidths(unit);
    theme.checkBox.borderWidth = sameWidths(unit);
    theme.checkBox.focusRect = true;
    theme.checkBox.focusInset = 0;
    // Windows' own check box square at 96 dpi.
    theme.checkBoxSize = scaled(13);
    return theme;
}

template <class Color, class Convert>
Theme coloredTheme(int dpi, bool isDark, const Palette<Color>& palette, Convert convert)
{
    // Sizes come from scaledTheme, so the three variants differ only in colours and isDark.
    Theme theme = scaledTheme(dpi);
    theme.isDark = isDark;
    theme.windowColor = convert(palette.window);
    theme.button.text = stateColors<Color>(palette.buttonText, convert);
    theme.button.back = stateColors<Color>(palette.buttonBack, convert);
    theme.button.border = stateColors<Color>(palette.buttonBorder, convert);
    theme.comboBox.text = stateColors<Color>(palette.comboText, convert);
    theme.comboBox.back = stateColors<Color>(palette.comboBack, convert);
    theme.comboBox.border = stateColors<Color>(palette.comboBorder, convert);
    theme.comboList.items = itemColors<Color>(palette.listItems, convert);
    theme.groupBox.colors = itemColors<Color>(palette.groupBoxItems, convert);
    theme.groupBox.border = stateColors<Color>(palette.groupBoxBorder, convert);
    theme.label = itemColors<Color>(palette.groupBoxItems, convert);
    theme.textBox.colors = itemColors<Color>(palette.textBoxItems, convert);
    theme.textBox.border = stateColors<Color>(palette.textBoxBorder, convert);
    theme.reason = itemColors<Color>(palette.reasonItems, convert);
    theme.checkBox.text = stateColors<Color>(palette.checkText, convert);
    theme.checkBox.back = stateColors<Color>(palette.checkBack, convert);
    theme.checkBox.border = stateColors<Color>(palette.checkBorder, convert);
    return theme;
}

bool highContrastOn()
{
    // The size must be the structure's own: 12 bytes on 32-bit Windows, 16 on
    // 64-bit, where a smaller one makes the call fail.
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof(highContrast);
    // A failed call counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, 0, &highContrast, 0)
        && (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}

Theme lightTheme(int dpi)
{
    // Light buttons start with a 1-pixel border at 96 dpi; the focused state below gets 2, and 4
    // at 192 dpi.
    Theme theme = coloredTheme(dpi, false, lightPalette, hexColor);
    // The light push button marks the keyboard focus with a double-width border.
    theme.button.borderWidth[ControlState::Focused] = 2 * unitFor(dpi);
    return theme;
}

Theme darkTheme(int dpi)
{
    return coloredTheme(dpi, true, darkPalette, hexColor);
}

Theme systemColorTheme(int dpi)
{
    // isDark stays false for high contrast, whatever colours the system scheme uses.
    return coloredTheme(dpi, false, systemPalette, systemColor);
}

Theme selectTheme(int dpi)
{
    // initDarkMode runs before darkMode() is read, and the live system answers go to the overload
    // below, which takes them as parameters.
    initDarkMode();
    return selectTheme(dpi, highContrastOn(), isWindows10OrLater(), darkMode());
}

bool appearanceChanged(UINT message, LPARAM lParam)
{
    // WM_SYSCOLORCHANGE and WM_THEMECHANGED always count; other messages never do.
    if (message != WM_SETTINGCHANGE) {
        return message == WM_SYSCOLORCHANGE || message == WM_THEMECHANGED;
    }
    // The light or dark setting is announced under this name.
    const auto* setting = reinterpret_cast<const wchar_t*>(lParam);
    // lParam may be null for WM_SETTINGCHANGE, so it is tested before comparing.
    return setting && std::wcscmp(setting, L"ImmersiveColorSet") == 0;
}

Theme selectTheme(int dpi, bool highContrast, bool windows10OrLater, const DarkMode& dark)
{
    // High contrast is checked first, so it wins over a dark setting.
    if (highContrast) {
        return systemColorTheme(dpi);
    }
    if (windows10OrLater && dark.present()) {
        // The app mode is set before shouldUseDark is asked; before Windows 10 or without the
        // dark-mode entries, neither call is made.
        dark.setAppMode(DarkMode::followSystem);
        if (dark.shouldUseDark()) {
            return darkTheme(dpi);
        }
    }
    // Light is the answer whenever nothing else applies, a light system setting included.
    return lightTheme(dpi);
}

}
