/*
 * Builds the data view's expected text from bytes: a space between bytes, and CR LF before every
 * sixteenth byte.
 */
#include "DataViewText.h"

#include <cstdio>

std::wstring dataViewText(const std::vector<std::uint8_t>& bytes)
{
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            // The separator comes before each byte after the first, so index 16 starts a new line
            // and no separator follows the last byte.
            text += i % 16 == 0 ? L"\r\n" : L" ";
        }
        wchar_t item[3]{};
        // The buffer holds two hex digits and the terminating null.
        std::swprintf(item, 3, L"%02X", static_cast<unsigned>(bytes[i]));
        text += item;
    }
    return text;
}
