#include "cli/InfoSummary.h"

#include "cli/PrintableText.h"
#include "data/block/TextChars.h"
#include "data/displayid/DisplayIdSectionSummary.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/ExtensionBlockSummary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Lines of one field each, below the ones info printed before.
class TextLines {
public:
    explicit TextLines(std::vector<std::wstring>& target)
        : lines(target)
    {
    }

    void field(const std::wstring& name, const std::wstring& value)
    {
        lines.push_back(L"  " + name + L": " + value);
    }

    template <class Value, class Format>
    void optionalField(const std::wstring& name, const std::optional<Value>& value, Format format)
    {
        if (value) {
            field(name, format(*value));
        }
    }

private:
    std::vector<std::wstring>& lines;
};

std::wstring number(std::int64_t value)
{
    return std::to_wstring(value);
}

std::wstring text(const std::string& value)
{
    return PrintableText::printable(TextChars::widened(value));
}

// Two decimals, as the summary gives every rate and clock that has them.
std::wstring hundredths(std::int64_t value)
{
    const std::wstring cents = std::to_wstring(value % 100);
    return std::to_wstring(value / 100) + L"." + (cents.size() < 2 ? L"0" : L"") + cents;
}

// Pixel clocks come in steps of 10 kHz, so two decimals of MHz hold them.
std::wstring megahertz(std::int32_t kilohertz)
{
    return hundredths(kilohertz / 10);
}

std::wstring hex(std::uint8_t value)
{
    return L"0x" + TextChars::hexByteText(value);
}

std::wstring range(int minimum, int maximum)
{
    return std::to_wstring(minimum) + L"-" + std::to_wstring(maximum);
}

std::wstring version(int major, int minor)
{
    return std::to_wstring(major) + L"." + std::to_wstring(minor);
}

std::wstring joined(const std::vector<std::wstring>& items, const std::wstring& separator = L", ")
{
    std::wstring result;
    for (const std::wstring& item : items) {
        result += (result.empty() ? L"" : separator) + item;
    }
    return result;
}

std::wstring madeIn(const std::optional<int>& week, int year)
{
    return (week ? L"week " + std::to_wstring(*week) + L" of " : L"") + std::to_wstring(year);
}

// The data block tags CTA-861 names; the extended tag carries a second one.
std::wstring ctaDataBlockName(const ExtensionBlockSummary::CtaDataBlock& block)
{
    static constexpr std::array<const wchar_t*, 6> names = {
        nullptr, L"audio", L"video", L"vendor-specific", L"speaker allocation", L"VESA transfer characteristic",
    };
    if (block.extendedTag) {
        return L"extended " + hex(*block.extendedTag);
    }
    if (block.tag < names.size() && names[block.tag] != nullptr) {
        return names[block.tag];
    }
    return L"tag " + hex(block.tag);
}

std::wstring ctaDataBlocks(const std::vector<ExtensionBlockSummary::CtaDataBlock>& blocks)
{
    std::vector<std::wstring> names;
    for (const auto& block : blocks) {
        names.push_back(ctaDataBlockName(block));
    }
    return joined(names);
}

std::wstring tags(const std::vector<std::uint8_t>& values)
{
    std::vector<std::wstring> items;
    for (const std::uint8_t value : values) {
        items.push_back(hex(value));
    }
    return joined(items);
}

std::wstring productType(const DisplayIdSectionSummary& section)
{
    return std::to_wstring(section.productType)
        + (section.productTypeName ? L" (" + text(*section.productTypeName) + L")" : L"");
}

void printSection(TextLines& lines, const std::wstring& prefix, const DisplayIdSectionSummary& section)
{
    lines.field(prefix + L"DisplayID version", version(section.version, section.revision));
    lines.field(prefix + L"product type", productType(section));
    lines.field(prefix + L"section size", std::to_wstring(section.sectionSize));
    if (!section.dataBlockTags.empty()) {
        lines.field(prefix + L"data blocks", tags(section.dataBlockTags));
    }
}

void printExtension(TextLines& lines, const ExtensionBlockSummary& block)
{
    const std::wstring prefix = L"extension block " + std::to_wstring(block.index) + L" ";
    lines.field(prefix + L"tag", hex(block.tag) + (block.name ? L" (" + text(*block.name) + L")" : L""));
    lines.optionalField(prefix + L"CTA-861 revision", block.ctaRevision, number);
    if (!block.ctaDataBlocks.empty()) {
        lines.field(prefix + L"data blocks", ctaDataBlocks(block.ctaDataBlocks));
    }
    if (block.displayId) {
        printSection(lines, prefix, *block.displayId);
    }
}

void printTiming(TextLines& lines, const EdidBaseSummary::Timing& timing)
{
    lines.field(L"preferred timing", std::to_wstring(timing.width) + L"x" + std::to_wstring(timing.height));
    lines.optionalField(L"refresh rate", timing.refreshHundredthsHz,
                        [](std::int64_t value) { return hundredths(value) + L" Hz"; });
    lines.field(L"pixel clock", megahertz(timing.pixelClockKHz) + L" MHz");
    lines.field(L"interlaced", timing.interlaced ? L"yes" : L"no");
}

void printRangeLimits(TextLines& lines, const EdidBaseSummary::RangeLimits& limits)
{
    lines.field(L"vertical rate", range(limits.minVerticalHz, limits.maxVerticalHz) + L" Hz");
    lines.field(L"horizontal rate", range(limits.minHorizontalKHz, limits.maxHorizontalKHz) + L" kHz");
    lines.field(L"max pixel clock", megahertz(limits.maxPixelClockKHz) + L" MHz");
}

void printEdid(TextLines& lines, const EdidBaseSummary& summary, const DisplayData& data)
{
    lines.field(L"manufacturer", text(summary.manufacturer));
    lines.field(L"product code", std::to_wstring(summary.productCode));
    lines.optionalField(L"serial number", summary.serialNumber, number);
    lines.optionalField(L"serial number text", summary.serialText, text);
    if (summary.year) {
        lines.field(L"made in", madeIn(summary.week, *summary.year));
    }
    lines.optionalField(L"model year", summary.modelYear, number);
    lines.field(L"EDID version", version(summary.version, summary.revision));
    lines.field(L"input", summary.digital ? L"digital" : L"analog");
    lines.optionalField(L"bits per color", summary.bitsPerColor, number);
    lines.optionalField(L"interface", summary.digitalInterface, text);
    lines.optionalField(L"screen size", summary.screenSize, [](const EdidBaseSummary::ScreenSize& size) {
        return std::to_wstring(size.widthCm) + L" x " + std::to_wstring(size.heightCm) + L" cm";
    });
    lines.optionalField(L"aspect ratio", summary.aspectRatio, [](const EdidBaseSummary::AspectRatio& ratio) {
        return hundredths(ratio.hundredths) + (ratio.portrait ? L" (portrait)" : L" (landscape)");
    });
    if (summary.preferredTiming) {
        printTiming(lines, *summary.preferredTiming);
    }
    lines.optionalField(L"monitor name", summary.monitorName, text);
    if (summary.rangeLimits) {
        printRangeLimits(lines, *summary.rangeLimits);
    }
    lines.field(L"extension blocks", std::to_wstring(summary.extensionCount));
    for (const ExtensionBlockSummary& block : ExtensionBlockSummary::decodeDeclared(data)) {
        printExtension(lines, block);
    }
}

// The whole first section of a standalone structure.
std::optional<DisplayIdSectionSummary> standaloneSection(const DisplayData& data)
{
    return data.isDisplayId() ? DisplayIdSectionSummary::decode(data, 0, data.size()) : std::nullopt;
}

// JSON ------------------------------------------------------------------

std::wstring jsonText(const std::string& value)
{
    return JsonObject::quoted(TextChars::widened(value));
}

std::wstring jsonArray(const std::vector<std::wstring>& items)
{
    return L"[" + joined(items, L",") + L"]";
}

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
    if (group.str() != L"{}") {
        object.json(key, group.str());
    }
}

std::wstring sectionJson(const DisplayIdSectionSummary& section)
{
    JsonObject object;
    object.number(L"version", section.version).number(L"revision", section.revision);
    object.number(L"productType", section.productType);
    optionalText(object, L"productTypeName", section.productTypeName);
    object.number(L"sectionSize", section.sectionSize);
    if (!section.dataBlockTags.empty()) {
        std::vector<std::wstring> items;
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
    object.number(L"index", block.index).number(L"tag", block.tag);
    optionalText(object, L"name", block.name);
    optionalNumber(object, L"revision", block.ctaRevision);
    if (!block.ctaDataBlocks.empty()) {
        std::vector<std::wstring> items;
        for (const auto& dataBlock : block.ctaDataBlocks) {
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

    JsonObject screen;
    if (summary.screenSize) {
        screen.number(L"widthCm", summary.screenSize->widthCm).number(L"heightCm", summary.screenSize->heightCm);
    }
    if (summary.aspectRatio) {
        screen.json(L"aspectRatio", hundredths(summary.aspectRatio->hundredths))
            .text(L"orientation", summary.aspectRatio->portrait ? L"portrait" : L"landscape");
    }
    addGroup(object, L"screen", screen);

    if (const auto& timing = summary.preferredTiming) {
        JsonObject preferred;
        preferred.number(L"width", timing->width).number(L"height", timing->height);
        if (timing->refreshHundredthsHz) {
            preferred.json(L"refreshHz", hundredths(*timing->refreshHundredthsHz));
        }
        preferred.json(L"pixelClockMHz", megahertz(timing->pixelClockKHz)).boolean(L"interlaced", timing->interlaced);
        addGroup(object, L"preferredTiming", preferred);
    }

    if (const auto& limits = summary.rangeLimits) {
        JsonObject rangeLimits;
        rangeLimits.number(L"minVerticalHz", limits->minVerticalHz)
            .number(L"maxVerticalHz", limits->maxVerticalHz)
            .number(L"minHorizontalKHz", limits->minHorizontalKHz)
            .number(L"maxHorizontalKHz", limits->maxHorizontalKHz)
            .json(L"maxPixelClockMHz", megahertz(limits->maxPixelClockKHz));
        addGroup(object, L"rangeLimits", rangeLimits);
    }

    JsonObject extensions;
    extensions.number(L"count", summary.extensionCount);
    std::vector<std::wstring> blocks;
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
    const std::wstring size = std::to_wstring(timing.width) + L"x" + std::to_wstring(timing.height);
    const std::wstring interlaced = timing.interlaced ? L" interlaced" : L"";
    return size + (timing.refreshHundredthsHz ? L" at " + hundredths(*timing.refreshHundredthsHz) + L" Hz" : L"")
        + interlaced;
}

std::vector<std::wstring> InfoSummary::textLines(const DisplayData& data)
{
    std::vector<std::wstring> result;
    TextLines lines(result);
    if (const auto summary = EdidBaseSummary::decode(data)) {
        printEdid(lines, *summary, data);
    } else if (const auto section = standaloneSection(data)) {
        printSection(lines, L"", *section);
    }
    return result;
}

void InfoSummary::printText(const DisplayData& data, Output& output)
{
    for (const std::wstring& line : textLines(data)) {
        output.line(line);
    }
}

void InfoSummary::addJson(const DisplayData& data, JsonObject& object)
{
    if (const auto summary = EdidBaseSummary::decode(data)) {
        addEdidJson(object, *summary, data);
    } else if (const auto section = standaloneSection(data)) {
        object.json(L"displayId", sectionJson(*section));
    }
}
