#include "display/DisplayList.h"

#include "display/DisplayImpl.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::string productIdOf(const Oskal::DisplayImpl& display)
{
    std::string text;
    display.edid->productId(text);
    return text;
}

std::string productNameOf(const Oskal::DisplayImpl& display)
{
    std::string text;
    display.edid->productName(text);
    return text;
}

// Byte values decide, unsigned: a byte of 0x80 or more sorts after ASCII
// although plain char is signed on x86.
bool bytesLess(const std::string& a, const std::string& b)
{
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    return std::ranges::lexicographical_compare(a, b, {}, byte, byte);
}

}

DisplayList::DisplayList(std::unique_ptr<DisplayBackends> vendorBackends)
    : backends(std::move(vendorBackends))
{
}

DisplayList::DisplayList(const DisplayList& other)
    : backends(other.backends->clone())
    , entries(other.entries)
{
}

bool DisplayList::refresh()
{
    entries.clear();
    // Both always run, AMD first; for equal keys the stable sort keeps this
    // enumeration order.
    const bool amd = backends->enumerateAmd(entries);
    const bool nvidia = backends->enumerateNvidia(entries);
    std::ranges::stable_sort(entries, displayOrder);
    return amd || nvidia;
}

bool DisplayList::displayOrder(const DisplayPtr& a, const DisplayPtr& b)
{
    const std::string idA = productIdOf(*a);
    const std::string idB = productIdOf(*b);
    if (idA != idB) {
        return bytesLess(idA, idB);
    }
    return bytesLess(productNameOf(*a), productNameOf(*b));
}
