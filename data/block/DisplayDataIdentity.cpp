/*
 * Turns an EDID or DisplayID block into two identity texts: a product ID, which is a manufacturer
 * part followed by the product code as four hexadecimal digits, and a product name. For an EDID
 * both come from the base block. For a DisplayID both come from a product identification block,
 * found by its tag and a minimum payload length. The four public overloads share one path to the
 * text and differ only in the store() that fills out. Data that are neither EDID nor DisplayID
 * give false.
 */
#include "data/block/DisplayData.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "data/displayid/DisplayIdWalk.h"
#include "data/edid/EdidText.h"

#include <algorithm>
#include <optional>

namespace {

std::string edidProductId(const DisplayData& data)
{
    std::string id = EdidText::manufacturer(data);
    // The byte at productCodeOffset + 1 goes first, so the code is printed high byte first: bytes
    // 34 12 read as 1234.
    TextChars::appendHexByte(id, byteAt(data, EdidLayout::productCodeOffset + 1));
    TextChars::appendHexByte(id, byteAt(data, EdidLayout::productCodeOffset));
    return id;
}

std::optional<std::string> edidProductName(const DisplayData& data)
{
    // A product name descriptor wins; only without one does a data string descriptor serve as the
    // name.
    const std::optional<std::string> name = EdidText::descriptor(data, EdidLayout::productNameTag);
    return name ? name : EdidText::descriptor(data, EdidLayout::dataStringTag);
}

// Offset of the first product identification block with this tag and a
// payload of at least minPayload bytes. Only called on a recognised
// DisplayID, so every block walked lies inside the section.
std::optional<std::int32_t> productBlock(const DisplayData& data, std::uint8_t tag, std::int32_t minPayload)
{
    // The first block that carries the tag and is long enough is taken; a shorter block with the
    // same tag is passed over, so a later one can still serve.
    const auto blocks = DisplayIdWalk::blockOffsets(data);
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](std::int32_t block) {
        return byteAt(data, block + DisplayIdLayout::blockTagOffset) == tag
            && byteAt(data, block + DisplayIdLayout::blockPayloadLengthOffset) >= minPayload;
    });
    return found == blocks.end() ? std::nullopt : std::optional<std::int32_t>(*found);
}

std::optional<std::string> displayIdProductId(const DisplayData& data, std::uint8_t tag)
{
    const auto block = productBlock(data, tag, DisplayIdLayout::minProductIdPayload);
    if (!block) {
        return std::nullopt;
    }
    // The payload begins after the three header bytes of tag, revision and length.
    const std::int32_t payload = *block + DisplayIdLayout::blockHeaderSize;
    const auto manufacturer = data.bytes.begin() + payload + DisplayIdLayout::productManufacturerOffset;
    const auto manufacturerEnd = manufacturer + DisplayIdLayout::productManufacturerSize;
    std::string id;
    // Version 2 blocks hold an IEEE OUI, shown in hexadecimal; older ones a
    // three-letter PNP ID, unless it is not text.
    if (tag == DisplayIdLayout::productBlockTag && std::all_of(manufacturer, manufacturerEnd, TextChars::isPrintable)) {
        id.assign(manufacturer, manufacturerEnd);
    } else {
        // Each manufacturer byte becomes two hexadecimal digits, so bytes 00 1A 2B give 001A2B.
        std::for_each(manufacturer, manufacturerEnd, [&id](std::uint8_t b) { TextChars::appendHexByte(id, b); });
    }
    const std::int32_t code = payload + DisplayIdLayout::productCodeOffset;
    // The same high-byte-first order as the EDID code.
    TextChars::appendHexByte(id, byteAt(data, code + 1));
    TextChars::appendHexByte(id, byteAt(data, code));
    return id;
}

std::optional<std::string> displayIdProductName(const DisplayData& data, std::uint8_t tag)
{
    const auto block = productBlock(data, tag, DisplayIdLayout::minProductNamePayload);
    if (!block) {
        return std::nullopt;
    }
    const std::int32_t payload = *block + DisplayIdLayout::blockHeaderSize;
    // The declared name length is trusted only as far as the payload goes.
    const std::int32_t length = std::min<std::int32_t>(
        byteAt(data, *block + DisplayIdLayout::blockPayloadLengthOffset) - DisplayIdLayout::productNameOffset,
        byteAt(data, payload + DisplayIdLayout::productNameLengthOffset));
    // With a payload length of 20 and a declared name length of 30, min(20 - 12, 30) takes 8
    // bytes. productBlock demanded at least productNameOffset payload bytes, so the count is never
    // negative.
    const auto name = data.bytes.begin() + payload + DisplayIdLayout::productNameOffset;
    return std::string(name, name + length);
}

// Version 2 structures should use their own product block tag but may
// still carry the older one, and the other way round.
template <typename DisplayIdText>
std::optional<std::string> displayIdText(const DisplayData& data, DisplayIdText text)
{
    // Any version byte from version2 up counts as version 2, not only 0x20 itself.
    const bool version2 = byteAt(data, DisplayIdLayout::versionOffset) >= DisplayIdLayout::version2;
    const std::optional<std::string> preferred =
        text(data, version2 ? DisplayIdLayout::productBlockTagV2 : DisplayIdLayout::productBlockTag);
    // The fallback runs only when the preferred tag yields no text.
    return preferred ? preferred
                     : text(data, version2 ? DisplayIdLayout::productBlockTag : DisplayIdLayout::productBlockTagV2);
}

std::optional<std::string> productIdText(const DisplayData& data)
{
    if (data.isEdid()) {
        // edidProductId cannot fail, so a recognised EDID always returns an ID.
        return edidProductId(data);
    }
    // isEdid() is tested first, so the DisplayID path only sees data that are not an EDID.
    return data.isDisplayId() ? displayIdText(data, displayIdProductId) : std::nullopt;
}

std::optional<std::string> productNameText(const DisplayData& data)
{
    if (data.isEdid()) {
        return edidProductName(data);
    }
    return data.isDisplayId() ? displayIdText(data, displayIdProductName) : std::nullopt;
}

bool store(std::string& out, const std::optional<std::string>& text)
{
    // out is assigned only on success, which keeps the header's promise that a false return leaves
    // it untouched.
    if (text) {
        out = *text;
    }
    return text.has_value();
}

bool store(std::wstring& out, const std::optional<std::string>& text)
{
    if (text) {
        // Each byte becomes one wide character, so a name byte above 0x7F keeps its value.
        out = TextChars::widened(*text);
    }
    return text.has_value();
}

} // namespace

bool DisplayData::productId(std::string& out) const
{
    return store(out, productIdText(*this));
}

bool DisplayData::productId(std::wstring& out) const
{
    return store(out, productIdText(*this));
}

bool DisplayData::productName(std::string& out) const
{
    return store(out, productNameText(*this));
}

bool DisplayData::productName(std::wstring& out) const
{
    return store(out, productNameText(*this));
}
