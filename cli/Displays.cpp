#include "cli/Displays.h"

std::wstring Displays::identity(const Oskal::DisplayImpl& display)
{
    std::wstring id;
    display.edid->productId(id);
    std::wstring name;
    display.edid->productName(name);
    return (id.empty() ? L"-" : id) + L"\t" + (name.empty() ? L"Unknown Display" : name);
}
