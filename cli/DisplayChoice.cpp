#include "cli/DisplayChoice.h"

#include "display/DisplayImpl.h"
#include "procedures/DisplaySearch.h"

#include <algorithm>
#include <vector>

namespace {

std::wstring productId(const DisplayPtr& display)
{
    std::wstring id;
    display->edid->productId(id);
    return id;
}

bool sameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) { return upper(x) == upper(y); });
}

// A number from 1 to the count, or nothing when the text is not all digits.
std::optional<std::size_t> displayNumber(const std::wstring& text)
{
    if (text.empty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return std::nullopt;
    }
    return std::stoul(text);
}

std::wstring candidates(const DisplayList& list, const std::vector<std::size_t>& indices)
{
    std::wstring text;
    for (const std::size_t index : indices) {
        text += L"\n" + DisplayChoice::describe(list, index);
    }
    return text;
}

} // namespace

Oskal::DisplayImpl* DisplayChoice::open(DisplayList& list, const std::optional<std::wstring>& selector, Output& output)
{
    DisplaySearch::run(list);
    std::size_t index = 0;
    std::wstring problem;
    if (!choose(list, selector, index, problem)) {
        output.error(problem);
        return nullptr;
    }
    return list.entries[index].get();
}

bool DisplayChoice::choose(const DisplayList& list, const std::optional<std::wstring>& selector, std::size_t& index,
                           std::wstring& problem)
{
    const std::size_t count = list.entries.size();
    if (selector) {
        if (const auto number = displayNumber(*selector)) {
            if (*number < 1 || *number > count) {
                problem = L"There is no display " + *selector + L"; displays are numbered 1 to "
                    + std::to_wstring(count) + L".";
                return false;
            }
            index = *number - 1;
            return true;
        }
    }
    std::vector<std::size_t> fitting;
    for (std::size_t i = 0; i < count; ++i) {
        if (!selector || sameIgnoringCase(productId(list.entries[i]), *selector)) {
            fitting.push_back(i);
        }
    }
    if (fitting.size() == 1) {
        index = fitting.front();
        return true;
    }
    if (fitting.empty()) {
        problem = L"No display has the product ID " + *selector + L".";
    } else {
        problem = (selector ? L"More than one display has the product ID " + *selector
                            : std::wstring(L"More than one display is connected"))
            + L"; choose one with --display:" + candidates(list, fitting);
    }
    return false;
}

std::wstring DisplayChoice::describe(const DisplayList& list, std::size_t index)
{
    const DisplayPtr& display = list.entries[index];
    std::wstring id = productId(display);
    std::wstring name;
    display->edid->productName(name);
    const wchar_t* vendor = display->vendor() == Oskal::DisplayImpl::amdVendor ? L"AMD" : L"NVIDIA";
    return std::to_wstring(index + 1) + L"\t" + vendor + L"\t" + (id.empty() ? L"-" : id) + L"\t"
        + (name.empty() ? L"Unknown Display" : name);
}
