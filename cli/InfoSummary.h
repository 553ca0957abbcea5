#pragma once

#include "cli/JsonObject.h"
#include "cli/Output.h"
#include "data/block/DisplayData.h"
#include "data/edid/EdidBaseSummary.h"

#include <string>
#include <vector>

// The summary's fields (procedures/SummaryLines) as info prints them: as
// lines, and as JSON members.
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
