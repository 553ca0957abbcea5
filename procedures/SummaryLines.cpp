/*
 * Turns an EDID or a standalone DisplayID into an ordered list of name and value fields. fields
 * tries the EDID base decode first and falls back to a DisplayID section at offset 0. printEdid
 * writes the base fields and then each declared extension, and an extension that carries a
 * DisplayID section reuses printSection with its own prefix. TextLines appends to the caller's
 * vector in call order and drops absent optional values. The public helpers format rates, clocks,
 * lists and block text, and the other parts of the program use them too.
 */
#include "procedures/SummaryLines.h"

#include "data/block/PrintableText.h"
#include "data/block/TextChars.h"
#include "data/displayid/DisplayIdSectionSummary.h"
#include "data/edid/ExtensionBlockSummary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Fields in order, below the ones info printed before.
class TextLines {
public:
    // Holds a reference to the caller's vector, so it must not outlive it; the order of field
    // calls is the order users see.
    explicit TextLines(std::vector<SummaryLines::Field>& target)
        : lines(target)
    {
    }

    void field(const std::wstring& name, const std::wstring& value)
    {
        lines.push_back({name, value});
    }

    // An absent value adds no field at all, not an empty one, and format runs only on a present
    // value.
    template <class Value, class Format>
    void optionalField(const std::wstring& name, const std::optional<Value>& value, Format format)
    {
        if (value) {
            field(name, format(*value));
        }
    }

private:
    std::vector<SummaryLines::Field>& lines;
};

std::wstring number(std::int64_t value)
{
    return std::to_wstring(value);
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

// With a week: "week 12 of 2020"; without one, just the year.
std::wstring madeIn(const std::optional<int>& week, int year)
{
    return (week ? L"week " + std::to_wstring(*week) + L" of " : L"") + std::to_wstring(year);
}

// The data block tags CTA-861 names; the extended tag carries a second one.
std::wstring ctaDataBlockName(const ExtensionBlockSummary::CtaDataBlock& block)
{
    // The index is the tag; entry 0 is null, so tag 0 and tags above 5 both fall to the "tag 0x.."
    // form.
    static constexpr std::array<const wchar_t*, 6> names = {
        nullptr, L"audio", L"video", L"vendor-specific", L"speaker allocation", L"VESA transfer characteristic",
    };
    // An extended tag takes precedence, whatever the plain tag is.
    if (block.extendedTag) {
        return L"extended " + hex(*block.extendedTag);
    }
    // The bounds check comes before indexing, and the null test sends tag 0 to the fallback.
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
    return SummaryLines::joined(names);
}

std::wstring tags(const std::vector<std::uint8_t>& values)
{
    std::vector<std::wstring> items;
    for (const std::uint8_t value : values) {
        items.push_back(hex(value));
    }
    return SummaryLines::joined(items);
}

// The number always shows; the decoded name is added in parentheses only when there is one.
std::wstring productType(const DisplayIdSectionSummary& section)
{
    return std::to_wstring(section.productType)
        + (section.productTypeName ? L" (" + SummaryLines::text(*section.productTypeName) + L")" : L"");
}

// The prefix is empty for a standalone DisplayID and "extension block N " inside an extension,
// which keeps the field names unique.
void printSection(TextLines& lines, const std::wstring& prefix, const DisplayIdSectionSummary& section)
{
    lines.field(prefix + L"DisplayID version", version(section.version, section.revision));
    lines.field(prefix + L"product type", productType(section));
    lines.field(prefix + L"section size", std::to_wstring(section.sectionSize));
    // An empty tag list omits the line rather than showing an empty value.
    if (!section.dataBlockTags.empty()) {
        lines.field(prefix + L"data blocks", tags(section.dataBlockTags));
    }
}

void printExtension(TextLines& lines, const ExtensionBlockSummary& block)
{
    // Block index 1 gives names such as "extension block 1 tag".
    const std::wstring prefix = L"extension block " + std::to_wstring(block.index) + L" ";
    lines.field(prefix + L"tag", hex(block.tag) + (block.name ? L" (" + SummaryLines::text(*block.name) + L")" : L""));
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
                        [](std::int64_t value) { return SummaryLines::hundredths(value) + L" Hz"; });
    lines.field(L"pixel clock", SummaryLines::megahertz(timing.pixelClockKHz) + L" MHz");
    lines.field(L"interlaced", timing.interlaced ? L"yes" : L"no");
}

void printRangeLimits(TextLines& lines, const EdidBaseSummary::RangeLimits& limits)
{
    lines.field(L"vertical rate", range(limits.minVerticalHz, limits.maxVerticalHz) + L" Hz");
    lines.field(L"horizontal rate", range(limits.minHorizontalKHz, limits.maxHorizontalKHz) + L" kHz");
    lines.field(L"max pixel clock", SummaryLines::megahertz(limits.maxPixelClockKHz) + L" MHz");
}

// Extensions come from decodeDeclared on the raw data, not from the summary, whose extensionCount
// is only printed.
void printEdid(TextLines& lines, const EdidBaseSummary& summary, const DisplayData& data)
{
    lines.field(L"manufacturer", SummaryLines::text(summary.manufacturer));
    lines.field(L"product code", std::to_wstring(summary.productCode));
    lines.optionalField(L"serial number", summary.serialNumber, number);
    lines.optionalField(L"serial number text", summary.serialText, SummaryLines::text);
    // The week is shown only when a year is present; a week without a year is dropped.
    if (summary.year) {
        lines.field(L"made in", madeIn(summary.week, *summary.year));
    }
    lines.optionalField(L"model year", summary.modelYear, number);
    lines.field(L"EDID version", version(summary.version, summary.revision));
    lines.field(L"input", summary.digital ? L"digital" : L"analog");
    lines.optionalField(L"bits per color", summary.bitsPerColor, number);
    lines.optionalField(L"interface", summary.digitalInterface, SummaryLines::text);
    lines.optionalField(L"screen size", summary.screenSize, [](const EdidBaseSummary::ScreenSize& size) {
        return std::to_wstring(size.widthCm) + L" x " + std::to_wstring(size.heightCm) + L" cm";
    });
    lines.optionalField(L"aspect ratio", summary.aspectRatio, [](const EdidBaseSummary::AspectRatio& ratio) {
        return SummaryLines::hundredths(ratio.hundredths) + (ratio.portrait ? L" (portrait)" : L" (landscape)");
    });
    if (summary.preferredTiming) {
        printTiming(lines, *summary.preferredTiming);
    }
    lines.optionalField(L"monitor name", summary.monitorName, SummaryLines::text);
    if (summary.rangeLimits) {
        printRangeLimits(lines, *summary.rangeLimits);
    }
    lines.field(L"extension blocks", std::to_wstring(summary.extensionCount));
    for (const ExtensionBlockSummary& block : ExtensionBlockSummary::decodeDeclared(data)) {
        printExtension(lines, block);
    }
}

} // namespace

std::optional<DisplayIdSectionSummary> SummaryLines::standaloneSection(const DisplayData& data)
{
    // Decodes from offset 0 across the whole data, and only when the data read as a DisplayID.
    return data.isDisplayId() ? DisplayIdSectionSummary::decode(data, 0, data.size()) : std::nullopt;
}

std::wstring SummaryLines::hundredths(std::int64_t value)
{
    // Cents are padded to two digits: 6000 gives "60.00" and 605 gives "6.05".
    const std::wstring cents = std::to_wstring(value % 100);
    return std::to_wstring(value / 100) + L"." + (cents.size() < 2 ? L"0" : L"") + cents;
}

std::wstring SummaryLines::megahertz(std::int32_t kilohertz)
{
    // The last kilohertz digit is dropped before formatting: 148500 kHz becomes 14850, shown as
    // "148.50".
    return hundredths(kilohertz / 10);
}

std::wstring SummaryLines::joined(const std::vector<std::wstring>& items, const std::wstring& separator)
{
    std::wstring result;
    for (const std::wstring& item : items) {
        // The separator goes only between items, and an empty list gives an empty string.
        result += (result.empty() ? L"" : separator) + item;
    }
    return result;
}

std::wstring SummaryLines::text(const std::string& value)
{
    return PrintableText::printable(TextChars::widened(value));
}

std::wstring SummaryLines::mode(const EdidBaseSummary::Timing& timing)
{
    const std::wstring size = std::to_wstring(timing.width) + L"x" + std::to_wstring(timing.height);
    const std::wstring interlaced = timing.interlaced ? L" interlaced" : L"";
    // The refresh part appears only when the timing has it, and " interlaced" always comes last.
    return size
        + (timing.refreshHundredthsHz ? L" at " + SummaryLines::hundredths(*timing.refreshHundredthsHz) + L" Hz" : L"")
        + interlaced;
}

std::vector<SummaryLines::Field> SummaryLines::fields(const DisplayData& data)
{
    std::vector<Field> result;
    TextLines lines(result);
    // The EDID decode wins when both would succeed; data that are neither give an empty list.
    if (const auto summary = EdidBaseSummary::decode(data)) {
        printEdid(lines, *summary, data);
    } else if (const auto section = SummaryLines::standaloneSection(data)) {
        printSection(lines, L"", *section);
    }
    return result;
}
