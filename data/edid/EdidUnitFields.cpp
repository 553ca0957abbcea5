/*
 * Reads, writes and locates the fields that tell one monitor unit from another: serial number,
 * manufacture date and serial-number descriptor text. readable trusts each field when the base
 * block's checksum holds, or else by a check made for that field. putInto writes all three,
 * keeping the old year when no date is given, then fixes the checksums. offsets lists the bytes
 * the fields occupy. All three use textOffset, which finds the text only inside a serial-number
 * descriptor the block already has.
 */
#include "data/edid/EdidUnitFields.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "data/block/TransferFault.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edid/EdidText.h"

#include <algorithm>

namespace {

constexpr std::uint8_t padding = 0x20;
// Without a sound block, a serial of all 0xFF bytes is not taken as the unit's number.
constexpr std::uint32_t erasedNumber = 0xFFFFFFFF;

std::optional<std::int32_t> textOffset(const DisplayData& data)
{
    const auto descriptor = EdidText::descriptorOffset(data, EdidLayout::serialTextTag);
    return descriptor ? std::optional<std::int32_t>(*descriptor + EdidLayout::descriptorTextOffset) : std::nullopt;
}

// Printable characters (spaces among them), then an end mark and spaces.
bool readsAsText(const EdidUnitFields::Text& text)
{
    // Without an end mark, end is text.end() and all 13 bytes must be printable; with one, every
    // later byte must be padding, so "AB", 0x0A, then spaces passes, but "AB", 0x0A, "X" does not.
    const auto end = std::find(text.begin(), text.end(), EdidLayout::textEnd);
    const bool printable =
        std::all_of(text.begin(), end, [](std::uint8_t c) { return c == padding || TextChars::isPrintable(c); });
    return printable
        && (end == text.end() || std::all_of(end + 1, text.end(), [](std::uint8_t c) { return c == padding; }));
}

EdidUnitFields::Text emptyText()
{
    EdidUnitFields::Text text;
    text.fill(padding);
    // An end mark followed by spaces is the empty text, and readsAsText accepts it.
    text.front() = EdidLayout::textEnd;
    return text;
}

} // namespace

EdidUnitFields EdidUnitFields::readable(const DisplayData& data)
{
    EdidUnitFields fields;
    // Short data or a transfer fault leaves all three fields empty, not only some.
    if (data.size() < EdidLayout::blockSize || TransferFault::find(data) != nullptr) {
        return fields;
    }
    const bool sound = baseBlockSound(data);
    const std::uint32_t number = EdidSerialNumber::read(data);
    // A sound block gives its number even when that number is 0xFFFFFFFF; otherwise the header
    // must also be intact.
    if (sound || (data.hasEdidHeader() && number != erasedNumber)) {
        fields.number = number;
    }
    const EdidManufactureDate made = EdidManufactureDate::read(data);
    if (sound || (data.hasEdidHeader() && made.plausible())) {
        fields.date = made;
    }
    if (const auto offset = textOffset(data)) {
        Text text;
        // The 13 raw bytes are kept, end mark and padding included, so putInto writes them back
        // unchanged.
        std::copy_n(data.bytes.begin() + *offset, text.size(), text.begin());
        if (sound || readsAsText(text)) {
            fields.text = text;
        }
    }
    return fields;
}

bool EdidUnitFields::baseBlockSound(const DisplayData& data)
{
    // isEdid() takes a block without its header only when the other bytes
    // sum as the header would make them.
    return data.rangeChecksumValid(0, EdidLayout::blockSize) || (data.isEdid() && !data.hasEdidHeader());
}

bool EdidUnitFields::putInto(DisplayData& data) const
{
    if (data.size() < EdidLayout::blockSize) {
        return false;
    }
    // A missing number writes 0, which the header treats as no serial.
    EdidSerialNumber::write(data, number.value_or(0));
    // The date is read before it is overwritten, so an empty date keeps the block's year and only
    // its week is cleared.
    EdidManufactureDate kept = EdidManufactureDate::read(data);
    kept.week = EdidManufactureDate::noWeek;
    date.value_or(kept).write(data);
    const auto offset = textOffset(data);
    if (offset) {
        const Text newText = text.value_or(emptyText());
        std::copy(newText.begin(), newText.end(), data.bytes.begin() + *offset);
    }
    // The text copy changes the base block after EdidSerialNumber::write fixed its checksum, so
    // the checksums are fixed again once all writes are done.
    data.fixEdidChecksums();
    // The number and date are written even when false comes back; false says only that the text
    // had no place.
    return offset.has_value();
}

std::vector<std::int32_t> EdidUnitFields::offsets(const DisplayData& data)
{
    std::vector<std::int32_t> result;
    if (data.size() < EdidLayout::blockSize) {
        return result;
    }
    for (std::int32_t i = 0; i < EdidLayout::serialNumberSize; ++i) {
        result.push_back(EdidLayout::serialNumberOffset + i);
    }
    result.push_back(EdidManufactureDate::weekOffset);
    result.push_back(EdidManufactureDate::yearOffset);
    if (const auto offset = textOffset(data)) {
        for (std::int32_t i = 0; i < EdidLayout::descriptorTextLength; ++i) {
            result.push_back(*offset + i);
        }
    }
    return result;
}

std::string EdidUnitFields::shownText(const Text& text)
{
    // The text stops at 0x0A or 0x00, so padding after the end mark is never shown; when neither
    // byte is present, all 13 bytes are returned.
    const auto end =
        std::find_if(text.begin(), text.end(), [](std::uint8_t c) { return c == EdidLayout::textEnd || c == 0x00; });
    return std::string(text.begin(), end);
}
