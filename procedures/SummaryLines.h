#pragma once

#include "data/block/DisplayData.h"
#include "data/displayid/DisplayIdSectionSummary.h"
#include "data/edid/EdidBaseSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What an EDID or DisplayID says, in info's words: the fields a user looks
// at to tell the monitor, the block's age and version, its preferred mode
// and limits, and the extension blocks that follow. Other data get nothing,
// and a field the block does not carry is left out. Both front ends show
// these fields, and edit reports its changes in them.
class SummaryLines {
public:
    struct Field {
        std::wstring name;
        std::wstring value;

        bool operator==(const Field&) const = default;
    };

    static std::vector<Field> fields(const DisplayData& data);
    // The whole first section of a standalone DisplayID structure.
    static std::optional<DisplayIdSectionSummary> standaloneSection(const DisplayData& data);
    // A timing in few words: 1920x1080 at 60.00 Hz.
    static std::wstring mode(const EdidBaseSummary::Timing& timing);

    // The summary's forms of numbers and texts. Two decimals, as it gives
    // every rate and clock that has them.
    static std::wstring hundredths(std::int64_t value);
    // Pixel clocks come in steps of 10 kHz, so two decimals of MHz hold them.
    static std::wstring megahertz(std::int32_t kilohertz);
    static std::wstring joined(const std::vector<std::wstring>& items, const std::wstring& separator = L", ");
    // A block's text made fit for one line.
    static std::wstring text(const std::string& value);
};
