/*
 * Shared list columns and the default hooks. identity() passes the name through PrintableText, and
 * both copy hooks return empty text.
 */
#include "cli/Displays.h"

#include "data/block/PrintableText.h"

std::wstring Displays::identity(const Oskal::DisplayImpl& display)
{
    std::wstring id;
    display.edid->productId(id);
    std::wstring name;
    display.edid->productName(name);
    return (id.empty() ? L"-" : id) + L"\t" + (name.empty() ? L"Unknown Display" : PrintableText::printable(name));
}

std::wstring Displays::copyAfterRead(std::size_t, const std::vector<std::uint8_t>&) const
{
    return {};
}

std::wstring Displays::copyAfterWrite(std::size_t) const
{
    return {};
}
