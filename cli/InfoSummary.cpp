/*
 * Turns a DisplayData into what the info command prints: text lines come straight from
 * SummaryLines::fields, and JSON is built from decoded summaries. addJson tries the EDID base
 * block first and looks for a standalone DisplayID section only when that decode fails. EDID JSON
 * is a set of nested groups, each filled in its own JsonObject and dropped by addGroup when it
 * stays empty. Optional values that are absent are left out entirely rather than written as null.
 */
#include "cli/InfoSummary.h"

#include "data/block/TextChars.h"
#include "data/displayid/DisplayIdSectionSummary.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/ExtensionBlockSummary.h"
#include "procedures/SummaryLines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// JSON ------------------------------------------------------------------

std::wstring jsonText(const std::string& value)
{
    // The narrow text is widened through TextChars, then quoted and escaped as a JSON string.
    return JsonObject::quoted(TextChars::widened(value));
}

// Items must already be JSON text; they are joined with a bare comma and no spaces.
std::wstring jsonArray(const std::vector<std::wstring>& items)
{
    return L"[" + SummaryLines::joined(items, L",") + L"]";
}

// An absent value adds no member at all, so readers see a missing key rather than null; a present
// one is written through JsonObject::number's int64 overload.
template <class Value>
void optionalNumber(JsonObject& object, std::wstring_view key, const std::optional<Value>& value)
{
    if (value) {
        object.number(key, *value);
    }
}

void optionalText(JsonObject& object, std::wstring_view key, const std::optional<std::string>& value)
{
    if (value) {
        object.json(key, jsonText(*value));
    }
}

// A group with no member is left out with the rest of what is not carried.
void addGroup(JsonObject& object, std::wstring_view key, const JsonObject& group)
{
    // An object with no members renders as exactly "{}", so comparing its text is enough to tell
    // that nothing was added.
    if (group.str() != L"{}") {
        object.json(key, group.str());
    }
}

// The four numeric fields are always written; the product type name and the tag list appear only
// when present or non-empty.
std::wstring sectionJson(const DisplayIdSectionSummary& section)
{
    JsonObject object;
    object.number(L"version", section.version).number(L"revision", section.revision);
    object.number(L"productType", section.productType);
    optionalText(object, L"productTypeName", section.productTypeName);
    object.number(L"sectionSize", section.sectionSize);
    if (!section.dataBlockTags.empty()) {
        std::vector<std::wstring> items;
        // Tags stay in the order the section summary holds them, written as decimal numbers.
        for (const std::uint8_t tag : section.dataBlockTags) {
            items.push_back(std::to_wstring(tag));
        }
        object.json(L"dataBlockTags", jsonArray(items));
    }
    return object.str();
}

std::wstring extensionJson(const ExtensionBlockSummary& block)
{
    JsonObject object;
    // Index and tag are always present; the name and the CTA revision appear only when decoded.
    object.number(L"index", block.index).number(L"tag", block.tag);
    optionalText(object, L"name", block.name);
    optionalNumber(object, L"revision", block.ctaRevision);
    if (!block.ctaDataBlocks.empty()) {
        std::vector<std::wstring> items;
        for (const auto& dataBlock : block.ctaDataBlocks) {
            // Each CTA data block becomes its own object, with extendedTag only when the block
            // carries one.
            JsonObject item;
            item.number(L"tag", dataBlock.tag);
            optionalNumber(item, L"extendedTag", dataBlock.extendedTag);
            items.push_back(item.str());
        }
        object.json(L"dataBlocks", jsonArray(items));
    }
    if (block.displayId) {
        object.json(L"displayId", sectionJson(*block.displayId));
    }
    return object.str();
}

void addEdidJson(JsonObject& object, const EdidBaseSummary& summary, const DisplayData& data)
{
    // Manufacturer and product code are always written, so this group is never dropped.
    JsonObject identification;
    identification.json(L"manufacturer", jsonText(summary.manufacturer)).number(L"productCode", summary.productCode);
    optionalNumber(identification, L"serialNumber", summary.serialNumber);
    optionalText(identification, L"serialText", summary.serialText);
    optionalText(identification, L"monitorName", summary.monitorName);
    addGroup(object, L"identification", identification);

    JsonObject manufacture;
    optionalNumber(manufacture, L"week", summary.week);
    optionalNumber(manufacture, L"year", summary.year);
    optionalNumber(manufacture, L"modelYear", summary.modelYear);
    addGroup(object, L"manufacture", manufacture);

    JsonObject edidVersion;
    edidVersion.number(L"version", summary.version).number(L"revision", summary.revision);
    addGroup(object, L"edidVersion", edidVersion);

    JsonObject input;
    input.boolean(L"digital", summary.digital);
    optionalNumber(input, L"bitsPerColor", summary.bitsPerColor);
    optionalText(input, L"interface", summary.digitalInterface);
    addGroup(object, L"input", input);

    // When neither the screen size nor the aspect ratio is known, this group stays empty and
    // addGroup leaves it out.
    JsonObject screen;
    if (summary.screenSize) {
        screen.number(L"widthCm", summary.screenSize->widthCm).number(L"heightCm", summary.screenSize->heightCm);
    }
    if (summary.aspectRatio) {
        // Written through json rather than text, so whatever SummaryLines::hundredths formats goes
        // in unquoted.
        screen.json(L"aspectRatio", SummaryLines::hundredths(summary.aspectRatio->hundredths))
            .text(L"orientation", summary.aspectRatio->portrait ? L"portrait" : L"landscape");
    }
    addGroup(object, L"screen", screen);

    // The whole preferredTiming group is skipped when the base block has no preferred timing;
    // refreshHz is left out on its own when the refresh is unknown.
    if (const auto& timing = summary.preferredTiming) {
        JsonObject preferred;
        preferred.number(L"width", timing->width).number(L"height", timing->height);
        if (timing->refreshHundredthsHz) {
            preferred.json(L"refreshHz", SummaryLines::hundredths(*timing->refreshHundredthsHz));
        }
        preferred.json(L"pixelClockMHz", SummaryLines::megahertz(timing->pixelClockKHz))
            .boolean(L"interlaced", timing->interlaced);
        addGroup(object, L"preferredTiming", preferred);
    }

    if (const auto& limits = summary.rangeLimits) {
        JsonObject rangeLimits;
        rangeLimits.number(L"minVerticalHz", limits->minVerticalHz)
            .number(L"maxVerticalHz", limits->maxVerticalHz)
            .number(L"minHorizontalKHz", limits->minHorizontalKHz)
            .number(L"maxHorizontalKHz", limits->maxHorizontalKHz)
            .json(L"maxPixelClockMHz", SummaryLines::megahertz(limits->maxPixelClockKHz));
        addGroup(object, L"rangeLimits", rangeLimits);
    }

    JsonObject extensions;
    // The count is always written, even when it is zero, so the extensions group is never dropped;
    // blocks appears only when decodeDeclared yields any.
    extensions.number(L"count", summary.extensionCount);
    std::vector<std::wstring> blocks;
    // The extension blocks are decoded again from the raw data, because the base summary carries
    // only their count.
    for (const ExtensionBlockSummary& block : ExtensionBlockSummary::decodeDeclared(data)) {
        blocks.push_back(extensionJson(block));
    }
    if (!blocks.empty()) {
        extensions.json(L"blocks", jsonArray(blocks));
    }
    addGroup(object, L"extensions", extensions);
}

} // namespace

std::wstring InfoSummary::mode(const EdidBaseSummary::Timing& timing)
{
    return SummaryLines::mode(timing);
}

std::vector<std::wstring> InfoSummary::textLines(const DisplayData& data)
{
    std::vector<std::wstring> lines;
    for (const SummaryLines::Field& field : SummaryLines::fields(data)) {
        // Two spaces indent each field under the heading the caller prints.
        lines.push_back(L"  " + field.name + L": " + field.value);
    }
    return lines;
}

void InfoSummary::printText(const DisplayData& data, Output& output)
{
    for (const std::wstring& line : textLines(data)) {
        output.line(line);
    }
}

void InfoSummary::addJson(const DisplayData& data, JsonObject& object)
{
    // When neither an EDID base block nor a standalone DisplayID section decodes, the object is
    // left unchanged.
    if (const auto summary = EdidBaseSummary::decode(data)) {
        addEdidJson(object, *summary, data);
    } else if (const auto section = SummaryLines::standaloneSection(data)) {
        object.json(L"displayId", sectionJson(*section));
    }
}
