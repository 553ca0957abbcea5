#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/EdidManufactureDate.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What tells one unit of a model from another in an EDID base block: the
// serial number in bytes 12-15, the text of the serial-number descriptor
// (tag 0xFF), and the week and year of manufacture. Two monitors whose
// EDIDs carry the same serial look like one to the system, so an EDID taken
// from another monitor gets these replaced.
class EdidUnitFields {
public:
    using Text = std::array<std::uint8_t, 13>;

    // Nothing where the block's own could not be trusted.
    std::optional<std::uint32_t> number;
    std::optional<Text> text;
    std::optional<EdidManufactureDate> date;

    // The fields of a base block, each only where it can be trusted:
    // everything when the base block is sound; otherwise the number when
    // the header is intact and the bytes are not an erased 0xFF run, the
    // date when the header is intact and the date is plausible, and the
    // text when its descriptor is whole and reads as text. Nothing at all
    // from bytes that are a transfer fault: they are no EDID's.
    static EdidUnitFields readable(const DisplayData& data);

    // Puts the number, or 0 where there is none, the text, or an empty one,
    // and the date into data's base block, then fixes the checksums. Without
    // a date the block keeps its year, its week cleared: a year must be
    // given, and the model's is the nearest known. The text goes only into
    // a serial-number descriptor the block already has; false when it has
    // none.
    bool putInto(DisplayData& data) const;

    // A base block whose checksum holds, with its header or once the header
    // is put back: a damaged header alone leaves every other byte trusted.
    static bool baseBlockSound(const DisplayData& data);

    // Offsets of the bytes that hold a base block's unit fields: the
    // number, the date and the descriptor's text. Empty for a block shorter
    // than 128 bytes.
    static std::vector<std::int32_t> offsets(const DisplayData& data);

    // The descriptor's text as shown, up to its end mark.
    static std::string shownText(const Text& text);
};
