#pragma once

#include "cli/JsonObject.h"
#include "cli/Output.h"
#include "data/block/DisplayData.h"
#include "data/edid/EdidBaseSummary.h"

#include <string>

#include <string>
#include <vector>

// What an EDID or DisplayID says, for info: the fields a user looks at to
// tell the monitor, the block's age and version, its preferred mode and
// limits, and the extension blocks that follow. Other data get nothing, and
// a field the block does not carry is left out.
class InfoSummary {
public:
    // One "  name: value" line per field.
    static std::vector<std::wstring> textLines(const DisplayData& data);
    static void printText(const DisplayData& data, Output& output);
    // One member per group of fields.
    static void addJson(const DisplayData& data, JsonObject& object);
    // A timing in few words: 1920x1080 at 60.00 Hz.
    static std::wstring mode(const EdidBaseSummary::Timing& timing);
};
